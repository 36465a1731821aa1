/*
 * Gives tests a pack made in memory and a runtime to play it, without built content. A test fills
 * a PackBuilder, then hands its pack to a TestRuntime, which keeps its own pack, registry, fakes
 * and store folder for the runtime to work on. Classes are registered before make() or start()
 * builds the runtime. The store folder goes when the TestRuntime does.
 */
#pragma once
// Small packs built in code, and a runtime with recording fakes and a store in
// a temporary folder.
#include <filesystem>
#include <memory>
#include <string>

#include "core/Library.h"
#include "core/Runtime.h"

namespace fixture {

inline std::string tempDir(const std::string& tag) {
    // The process id keeps parallel test processes apart and the counter keeps calls within one
    // process apart.
    static int n = 0;
    auto p = std::filesystem::temp_directory_path() /
             ("tiravel-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // A process id can come round again, so a folder left by an earlier run is emptied first.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

// Builds symbols of a pack in a few lines.
class PackBuilder {
public:
    // Only the root's name is set here; the test still has to add a symbol with the id "Root".
    PackBuilder() { pack.root = "Root"; }
    rt::Pack pack;

    // Calling it again with the same id returns the same entry with frames and class overwritten,
    // but its children and labels kept.
    rt::SymbolDef& clip(const std::string& id, int frames = 1, const std::string& cls = "") {
        auto& s = pack.symbols[id];
        s.id = id;
        s.kind = rt::SymbolKind::Clip;
        s.frames = frames;
        s.className = cls;
        return s;
    }
    // Also adds a shape for the button's face: "ok" brings "ok_art", placed unnamed on frame 1.
    rt::SymbolDef& button(const std::string& id, double w = 100, double h = 60) {
        box(id + "_art", w, h);
        auto& s = pack.symbols[id];
        s.id = id;
        s.kind = rt::SymbolKind::Button;
        s.children.push_back(rt::Placement{id + "_art", "", 1, 1});
        return s;
    }
    rt::SymbolDef& box(const std::string& id, double w, double h, rt::Color fill = 0xFF3366CC) {
        auto& s = pack.symbols[id];
        s.id = id;
        s.kind = rt::SymbolKind::Shape;
        rt::ShapeItem it;
        it.w = w;
        it.h = h;
        it.fill = fill;
        s.shapes = {it};
        return s;
    }
    rt::SymbolDef& text(const std::string& id, const std::string& t, bool input = false) {
        auto& s = pack.symbols[id];
        s.id = id;
        s.kind = rt::SymbolKind::Text;
        s.text.text = t;
        s.text.width = 200;
        s.text.height = 50;
        s.text.input = input;
        return s;
    }
    static void label(rt::SymbolDef& s, const std::string& l, int frame) {
        s.labels[l] = frame;
        // A frame may carry several labels; all go into `labels`, while `frameLabels` keeps the
        // first one given.
        if (!s.frameLabels.count(frame)) s.frameLabels[frame] = l;
    }
    static rt::Placement& place(rt::SymbolDef& parent, const std::string& symbol, const std::string& name, int from = 1,
                                int to = -1, double x = 0, double y = 0) {
        rt::Placement p;
        p.symbol = symbol;
        p.name = name;
        p.from = from;
        // A negative `to` means the parent's last frame as it stands now, so set the frame count
        // before placing.
        p.to = to < 0 ? parent.frames : to;
        p.x = x;
        p.y = y;
        parent.children.push_back(p);
        return parent.children.back();
    }
    rt::SoundDef& sound(const std::string& name, double seconds) {
        auto& s = pack.sounds[name];
        s.file = "audio/" + name + ".wav";
        s.duration = seconds;
        return s;
    }
};

// A runtime over a pack, with fakes. Keep the pack alive as long as the runtime.
class TestRuntime {
public:
    explicit TestRuntime(rt::Pack p, const std::string& tag = "rt") : pack(std::move(p)) { storeDir = tempDir(tag); }
    ~TestRuntime() {
        // The runtime goes before the store folder it was given is deleted.
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(storeDir, ec);
    }
    rt::Runtime& make() {
        // A second call builds a new runtime over the same store folder, so files saved there by
        // the first are still present.
        runtime = std::make_unique<rt::Runtime>(pack, registry, fakes.services(storeDir));
        return *runtime;
    }
    rt::Runtime& start() {
        // A runtime already made is kept, so a test can call make(), adjust it, and then start().
        if (!runtime) make();
        runtime->startRoot();
        return *runtime;
    }
    rt::Runtime& operator*() { return *runtime; }
    rt::Runtime* operator->() { return runtime.get(); }

    rt::Pack pack;
    rt::ClassRegistry registry;
    rt::FakeServices fakes;
    std::string storeDir;
    // Declared last, so it is destroyed before the pack, registry and fakes it was built from.
    std::unique_ptr<rt::Runtime> runtime;
};

}  // namespace fixture

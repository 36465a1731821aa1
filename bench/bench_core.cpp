// The runtime's own costs: one tick of a tree of 300 playing clips, and
// entering a frame that creates 60 children.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/Library.h"
#include "core/Runtime.h"

namespace {

// Callers finish with the returned reference before adding the next symbol, so the tree does not
// rely on references outliving an insertion.
rt::SymbolDef& clip(rt::Pack& p, const std::string& id, int frames) {
    auto& s = p.symbols[id];
    s.id = id;
    s.kind = rt::SymbolKind::Clip;
    s.frames = frames;
    return s;
}

// Appends, so the parent's children keep the order of the calls.
void place(rt::SymbolDef& parent, const std::string& symbol, const std::string& name, int from, int to, double x = 0,
           double y = 0) {
    rt::Placement pl;
    pl.symbol = symbol;
    pl.name = name;
    pl.from = from;
    pl.to = to;
    pl.x = x;
    pl.y = y;
    parent.children.push_back(pl);
}

// Page is not placed under Root, so the tick benchmark never meets it; the other one creates it by
// name.
rt::Pack treePack() {
    rt::Pack p;
    p.root = "Root";
    auto& shape = p.symbols["Dot"];
    shape.id = "Dot";
    shape.kind = rt::SymbolKind::Shape;
    rt::ShapeItem it;
    it.w = it.h = 10;
    it.fill = 0xFF000000;
    shape.shapes = {it};
    auto& leaf = clip(p, "Leaf", 48);
    place(leaf, "Dot", "dot", 1, 48);
    auto& branch = clip(p, "Branch", 24);
    for (int i = 0; i < 14; ++i) place(branch, "Leaf", "leaf" + std::to_string(i), 1, 24, i * 12, 0);
    auto& root = clip(p, "Root", 2);
    // 20 branches of 1 + 14 clips: 300 clips under the root.
    for (int i = 0; i < 20; ++i) place(root, "Branch", "branch" + std::to_string(i), 1, 2, 0, i * 20);
    // Frame 2 of the page: 60 children made at once.
    auto& page = clip(p, "Page", 2);
    // Six columns 110 apart; integer division gives the row, so i = 59 lands at x 550, y 990.
    for (int i = 0; i < 60; ++i) place(page, "Leaf", "btn" + std::to_string(i + 1), 2, 2, (i % 6) * 110, (i / 6) * 110);
    return p;
}

// The runtime is declared last and so destroyed first, before the pack, registry and fakes it was
// made from.
struct Host {
    rt::Pack pack = treePack();
    rt::ClassRegistry registry;
    rt::FakeServices fakes;
    std::unique_ptr<rt::Runtime> runtime;
    Host() {
        auto services = fakes.services((std::filesystem::temp_directory_path() / "tiravel-bench").string());
        // Cleared so that no trace or debug output is timed.
        services.trace = nullptr;
        services.debug = nullptr;
        runtime = std::make_unique<rt::Runtime>(pack, registry, services);
        runtime->startRoot();
    }
};

void BM_TickOf300Clips(benchmark::State& state) {
    Host h;
    auto& r = *h.runtime;
    for (auto _ : state) {
        // The clock moves one frame interval before each tick, so time passes as in play without
        // waiting.
        r.setClock(r.now() + r.frameIntervalMs());
        r.tick();
    }
    state.counters["clips"] = 300;
}
BENCHMARK(BM_TickOf300Clips);

void BM_EnterFrameCreating60Children(benchmark::State& state) {
    Host h;
    auto page = h.runtime->library().createAs<rt::MovieClip>("Page");
    h.runtime->root()->addChild(page);
    page->initialize();
    for (auto _ : state) {
        page->gotoAndStop(2);  // creates 60 children and runs their first frames
        benchmark::DoNotOptimize(page->numChildren());
        state.PauseTiming();
        // Without this step back, the next pass would already be on frame 2 with its children
        // made. The timer is paused, so dropping them is not counted.
        page->gotoAndStop(1);  // drops them again
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterFrameCreating60Children);

}  // namespace

BENCHMARK_MAIN();

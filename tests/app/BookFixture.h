#pragma once
// A small book for the behaviour tests of tracks and pages: a root "Tiravel"
// of 12 frames whose frame 12 (the main screen) holds the pager mcCon (class
// BookPager) and, optionally, the alphabet track mcAlifBaTaSnd; each pager
// frame may hold a recitation track as mcSound1 (below the page) and a page
// clip as clip. Tracks are built from their records: label "_k" on the frame
// after end k-1 (frame 2 for the first), one timeline audio span per segment
// from its label to its end frame, playing the sound "<track>_<k>".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "core/Runtime.h"
#include "core/SharedObject.h"

namespace bookfx {

using fixture::PackBuilder;

inline constexpr int kMainFrame = 12;

struct TrackPlan {
    std::string id;
    rt::TrackKind kind = rt::TrackKind::Recitation;
    std::vector<int> ends;
    std::vector<rt::EndForm> forms;  // one per end, or one for all
    bool frame1StopsAllSound = false;
    std::vector<int> labels;  // empty: the frame after the previous end
};

// Three segments over 40 frames: labels 2, 16, 30; ends 14, 28, 40.
inline TrackPlan shortTrack(const std::string& id, rt::EndForm form = rt::EndForm::StopAllReplay,
                            rt::TrackKind kind = rt::TrackKind::Recitation) {
    return TrackPlan{id, kind, {14, 28, 40}, {form}, false, {2, 16, 30}};
}

inline rt::SymbolDef& addTrack(PackBuilder& b, const TrackPlan& t) {
    int frames = t.ends.empty() ? 1 : t.ends.back();
    auto& s = b.clip(t.id, frames);
    rt::TrackRecord rec;
    rec.kind = t.kind;
    rec.ends = t.ends;
    rec.forms = t.forms.size() == 1 ? std::vector<rt::EndForm>(t.ends.size(), t.forms[0]) : t.forms;
    rec.frame1StopsAllSound = t.frame1StopsAllSound;
    s.track = rec;
    for (size_t k = 0; k < t.ends.size(); ++k) {
        int from = k < t.labels.size() ? t.labels[k] : (k == 0 ? 2 : t.ends[k - 1] + 1);
        PackBuilder::label(s, "_" + std::to_string(k + 1), from);
        if (t.kind == rt::TrackKind::Recitation) {
            std::string snd = t.id + "_" + std::to_string(k + 1);
            b.sound(snd, double(t.ends[k] - from + 1) / 24.0);
            s.audio.push_back({snd, from, t.ends[k]});
        }
    }
    return s;
}

// A container clip with buttons of the given names, side by side.
inline rt::SymbolDef& addButtons(PackBuilder& b, const std::string& id, const std::vector<std::string>& names) {
    b.button("itemBtn", 40, 40);
    auto& con = b.clip(id, 1);
    double x = 0;
    for (auto& n : names) {
        PackBuilder::place(con, "itemBtn", n, 1, 1, x, 0);
        x += 50;
    }
    return con;
}

struct Book {
    PackBuilder b;
    rt::SymbolDef* root;
    rt::SymbolDef* pager;

    explicit Book(int pagerFrames = 4) {
        root = &b.clip("Tiravel", kMainFrame, "Tiravel");
        b.pack.root = "Tiravel";
        PackBuilder::label(*root, "main", kMainFrame);
        pager = &b.clip("mcConDef", pagerFrames, "BookPager");
        PackBuilder::place(*root, "mcConDef", "mcCon", kMainFrame, kMainFrame);
    }
    // Places the alphabet track on the main timeline (frames 4 to 12).
    void alphabetOnMain(const std::string& trackId, int from = 4) {
        PackBuilder::place(*root, trackId, "mcAlifBaTaSnd", from, kMainFrame);
    }
    // Puts a track (as mcSound1, below) and a page (as clip) on a pager frame.
    void page(int frame, const std::string& pageId, const std::string& trackId = "") {
        if (!trackId.empty()) PackBuilder::place(*pager, trackId, "mcSound1", frame, frame);
        if (!pageId.empty()) PackBuilder::place(*pager, pageId, "clip", frame, frame);
    }
    void pagerLabel(const std::string& l, int frame) { PackBuilder::label(*pager, l, frame); }
};

// The running book: statics reset, app classes registered, root on the main
// screen with the pager on `startPage`.
class Session {
public:
    explicit Session(const rt::Pack& pack, int startPage = 2) : t(pack, "book") {
        t.start();
        r = t.runtime.get();
        root()->gotoAndStop(kMainFrame);
        if (startPage != 1) pager()->gotoAndStop(startPage);
    }
    rt::MovieClip* root() { return r->root(); }
    rt::MovieClip* pager() { return root()->child<rt::MovieClip>("mcCon"); }
    rt::MovieClip* page() { return pager() ? pager()->child<rt::MovieClip>("clip") : nullptr; }
    rt::MovieClip* track() { return pager() ? pager()->child<rt::MovieClip>("mcSound1") : nullptr; }
    rt::MovieClip* alif() { return root()->child<rt::MovieClip>("mcAlifBaTaSnd"); }
    rt::MovieClip* inPage(const std::string& name) { return page() ? page()->child<rt::MovieClip>(name) : nullptr; }
    rt::DisplayObject* button(const std::string& container, const std::string& name) {
        auto* con = page() ? page()->child<rt::Container>(container) : nullptr;
        return con ? con->getChildByName(name) : nullptr;
    }
    // Runs n frames of the book's clock.
    void frames(int n) { r->advance(n * r->frameIntervalMs()); }
    // A touch tap delivered to an object (bubbling from it).
    static void tapOn(rt::DisplayObject* o) {
        ASSERT_NE(o, nullptr);
        rt::PointerEvent e(rt::EventType::TAP, 0, 0);
        o->dispatchEvent(e);
    }
    rt::FakeAudioDevice& audio() { return t.fakes.audio; }
    // Ops of the audio log from position `from`, as "play x", "stop x", "stopAll".
    std::vector<std::string> audioOps(size_t from = 0) {
        std::vector<std::string> out;
        auto& log = audio().log;
        for (size_t i = from; i < log.size(); ++i)
            out.push_back(log[i].op == "stopAll" ? "stopAll" : log[i].op + " " + log[i].sound);
        return out;
    }
    size_t count(const std::string& op, size_t from = 0) {
        size_t n = 0;
        for (auto& s : audioOps(from)) n += s == op;
        return n;
    }
    bool playing(const std::string& sound) {
        for (auto& s : audio().playing())
            if (s == sound) return true;
        return false;
    }

    fixture::FreshApp fresh_;
    fixture::AppRuntime t;
    rt::Runtime* r = nullptr;
};

}  // namespace bookfx

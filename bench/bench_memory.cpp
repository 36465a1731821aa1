// Memory over tours of the whole book, each run in a process of its own
// (forked), side by side in one benchmark run: the program's host, headless,
// on the built pack, driven as a child reading through it would be:
//  - into the book (the start of tests/scripts/page_tour.script), on page 1;
//  - a tour: the toolbar's next button page by page to the last (600 ms on
//    each page as it arrives), and on each page 15 taps spread over its items
//    (what on the page takes a tap, but the control that replays its heading;
//    found on the page as shown, each tapped where a tap reaches it, on the
//    canvas unscrolled; a page of fewer items has them tapped in turn, one of
//    more has every n/15th tapped), each tap followed by 500 ms that let its
//    sound start and run; then the toolbar's back button to page 1. Page 1
//    (the chapter index, whose items leave the page) and the last page (the
//    donation page: forms, no items to read) are visited without taps, as is
//    a page with nothing to tap. The taps come from the pack as built, so the
//    tour follows the book's layout as it changes; a tap that leaves the page
//    fails the run.
// Runs:
//  - one tour (its commands written to page_tour_taps.script in the build
//    folder, to replay with the program and read its trace);
//  - a run that stays on page 1 as long as that tour takes;
//  - three laps of the tour.
// Reported per run: the peak resident memory (VmHWM), the largest PSS (the
// process's share of the pages it maps, from smaps_rollup) taken after each
// page, and the median resident memory over the pages of each lap; the tour's
// peak against the run on page 1, three laps against one; pages visited,
// taps made and taps whose sound started (the mixer's start moved); and at
// the tour's end how much of it is decoded sound, text and art textures, and
// how many font faces are open. One iteration: a process's peak cannot be
// measured twice.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "HeadlessBook.h"
#include "clips/navigation/BookPager.h"
#include "content/PackLoader.h"
#include "headless/Script.h"

namespace fs = std::filesystem;
using rt::headless::Command;

namespace {

// A field of a /proc/self file in MB ("VmRSS", "VmHWM" of status, "Pss" of smaps_rollup).
double procMb(const char* file, const char* field) {
    std::ifstream in(std::string("/proc/self/") + file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(std::string(field) + ":", 0) == 0) return std::stod(line.substr(line.find(':') + 1)) / 1024.0;
    return 0;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// What one run measured; sent from the forked process as raw bytes.
struct Result {
    double peakMb = 0, pssPeakMb = 0, page1Mb = 0, endMb = 0;
    double lapMedianMb[3] = {0, 0, 0};
    double soundMb = 0, soundPeakMb = 0, textMb = 0, artMb = 0, textTextures = 0, faces = 0;
    double lapMs = 0, pages = 0, pagesWithItems = 0, taps = 0, tapsSounded = 0;
    bool ok = false;
};

constexpr size_t kTapsPerPage = 15;
constexpr double kTapMs = 500;
const char* const kNext = "tap 67 1260";
const char* const kBack = "tap 565 1260";

Command parsed(const std::string& line) { return rt::headless::parseScript(line + "\n", "tour").front(); }

BookPager* findPager(rt::DisplayObject* o) {
    if (auto* p = dynamic_cast<BookPager*>(o)) return p;
    if (auto* c = dynamic_cast<rt::Container*>(o))
        for (auto& child : c->children())
            if (auto* p = findPager(child.get())) return p;
    return nullptr;
}

// Whether `o` is `item` or lies under it.
bool within(const rt::DisplayObject* o, const rt::DisplayObject* item) {
    for (; o; o = o->parent())
        if (o == item) return true;
    return false;
}

// Where a tap reaches `item`: the middle of its bounds, or else of one of its
// children's; none when nothing of it can be tapped on the canvas.
std::optional<rt::Point> tapPoint(rt::Stage& stage, rt::DisplayObject& item) {
    std::vector<rt::Rect> places{item.getBounds()};
    if (auto* c = dynamic_cast<rt::Container*>(&item))
        for (auto& child : c->children()) places.push_back(child->getBounds());
    for (const rt::Rect& r : places) {
        rt::Point p{std::round(r.x + r.w / 2), std::round(r.y + r.h / 2)};
        if (p.x >= 0 && p.y >= 0 && p.x < stage.stageWidth && p.y < stage.stageHeight &&
            within(stage.hitTest(p.x, p.y), &item))
            return p;
    }
    return std::nullopt;
}

// The items of the page shown now: what under it takes a tap (buttons, and
// clips made buttons), in the tree's order, each where a tap reaches it. The
// controls that replay a page's heading (btnMusk, btn_takhtino...) are not
// items.
void collectItems(rt::Stage& stage, rt::DisplayObject* o, std::vector<rt::Point>& out) {
    if (!o || !o->visible) return;
    if (o->hasEventListener(rt::EventType::TAP)) {
        if (o->name.rfind("btnMusk", 0) != 0 && o->name.rfind("btn_takhtino", 0) != 0)
            if (auto p = tapPoint(stage, *o)) out.push_back(*p);
        return;
    }
    if (auto* c = dynamic_cast<rt::Container*>(o))
        for (auto& child : c->children()) collectItems(stage, child.get(), out);
}

// The 15 taps of a page of these items: spread over them, or each in turn.
std::vector<rt::Point> pageTaps(const std::vector<rt::Point>& items) {
    std::vector<rt::Point> taps;
    if (items.empty()) return taps;
    size_t n = items.size();
    for (size_t i = 0; i < kTapsPerPage; ++i) taps.push_back(items[n >= kTapsPerPage ? i * n / kTapsPerPage : i % n]);
    return taps;
}

// Runs `laps` laps of the tour (none: stays on page 1 for `stayMs`).
Result measure(int laps, double stayMs, const fs::path& writeTo) {
    Result r;
    rt::Pack book = rt::loadPack((fs::path(TIRAVEL_BINARY_DIR) / "pack").string());
    bench::HeadlessBook app("memory");
    std::string error;
    if (!app.start(book, error)) return r;
    rt::sdl::Host& host = app.host();
    rt::headless::HeadlessRunner& runner = app.runner();
    std::string script =
        "# A tour of every page, 15 taps a page spread over its items; written by bench_memory from the\n"
        "# book as built (toolbar next: " +
        std::string(kNext + 4) + ", back: " + std::string(kBack + 4) + ").\n";
    auto run = [&](const Command& c) {
        runner.run({c});
        script += c.source + "\n";
        if (c.kind == Command::Wait) r.lapMs += c.a[0];
    };
    auto sample = [&](std::vector<double>* rss) {
        host.audio().waitLoaded();
        r.pssPeakMb = std::max(r.pssPeakMb, procMb("smaps_rollup", "Pss"));
        if (rss) rss->push_back(procMb("status", "VmRSS"));
    };
    // Into the book: the tour script up to its first turn of the page.
    for (const Command& c : rt::headless::loadScript(fs::path(TIRAVEL_SOURCE_DIR) / "tests/scripts/page_tour.script")) {
        if (c.source == kNext) break;
        if (c.kind != Command::Shot) run(c);
    }
    sample(nullptr);
    r.page1Mb = procMb("status", "VmRSS");
    r.lapMs = 0;
    if (laps == 0)
        for (double t = 0; t < stayMs; t += 1200) {
            runner.run({parsed("wait 1200")});
            sample(nullptr);
        }
    BookPager* pager = findPager(&host.runtime().stage());
    if (laps > 0 && !pager) return r;
    for (int lap = 0; lap < laps; ++lap) {
        std::vector<double> rss;
        for (int page = 2; page <= pager->totalFrames(); ++page) {
            run(parsed(kNext));
            run(parsed("wait 600"));
            if (pager->currentFrame() != page) return r;  // a tap left the tour
            std::vector<rt::Point> items;
            if (page < pager->totalFrames()) collectItems(host.runtime().stage(), pager->pageClip(), items);
            std::vector<rt::Point> taps = pageTaps(items);
            for (const rt::Point& p : taps) {
                uint64_t before = host.audio().lastStartCounter();
                run(parsed("tap " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y))));
                run(parsed("wait " + std::to_string(int(kTapMs))));
                if (host.audio().lastStartCounter() != before) r.tapsSounded += 1;
            }
            if (pager->currentFrame() != page) return r;
            r.pages += 1;
            r.pagesWithItems += taps.empty() ? 0 : 1;
            r.taps += double(taps.size());
            sample(&rss);
        }
        run(parsed(kBack));
        run(parsed("wait 1800"));
        if (pager->currentFrame() != 1) return r;
        r.pages += 1;  // page 1, between laps and at the end
        if (lap < 3) r.lapMedianMb[lap] = median(rss);
        if (lap == 0 && !writeTo.empty()) std::ofstream(writeTo) << script;
    }
    if (laps > 0) r.lapMs /= laps;
    r.peakMb = procMb("status", "VmHWM");
    r.endMb = procMb("status", "VmRSS");
    r.soundMb = double(host.audio().heldBytes()) / (1024.0 * 1024.0);
    r.soundPeakMb = double(host.audio().heldPeakBytes()) / (1024.0 * 1024.0);
    r.textTextures = double(host.text().cacheSize());
    r.textMb = double(host.text().cacheBytes()) / (1024.0 * 1024.0);
    r.artMb = double(host.renderer().artBytes()) / (1024.0 * 1024.0);
    r.faces = double(host.text().openFaces());
    r.ok = true;
    return r;
}

// The same in a forked process, so that each run starts from nothing.
Result measureApart(int laps, double stayMs = 0, const fs::path& writeTo = {}) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Result r = measure(laps, stayMs, writeTo);
        ssize_t n = write(fds[1], &r, sizeof r);
        _exit(n == ssize_t(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    Result r;
    if (pid < 0 || read(fds[0], &r, sizeof r) != ssize_t(sizeof r)) r = {};
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return r;
}

void BM_TourOfAllPages(benchmark::State& state) {
    fs::path pack = fs::path(TIRAVEL_BINARY_DIR) / "pack";
    if (!fs::exists(pack / "book.json")) {
        state.SkipWithError("needs the built pack in the build folder");
        return;
    }
    for (auto _ : state) {
        Result one = measureApart(1, 0, fs::path(TIRAVEL_BINARY_DIR) / "page_tour_taps.script");
        Result stay = measureApart(0, one.lapMs);
        Result three = measureApart(3);
        if (!stay.ok || !one.ok || !three.ok) {
            state.SkipWithError("a run failed");
            break;
        }
        state.counters["page1_run_peak_MB"] = stay.peakMb;
        state.counters["tour_peak_MB"] = one.peakMb;
        state.counters["tour_vs_page1_run"] = one.peakMb / stay.peakMb;
        state.counters["tour_pss_peak_MB"] = one.pssPeakMb;
        state.counters["page1_run_pss_peak_MB"] = stay.pssPeakMb;
        state.counters["after_page1_MB"] = one.page1Mb;
        state.counters["after_tour_MB"] = one.endMb;
        state.counters["laps3_peak_MB"] = three.peakMb;
        state.counters["laps3_vs_tour"] = three.peakMb / one.peakMb;
        state.counters["lap1_median_MB"] = three.lapMedianMb[0];
        state.counters["lap2_median_MB"] = three.lapMedianMb[1];
        state.counters["lap3_median_MB"] = three.lapMedianMb[2];
        state.counters["sound_held_MB"] = one.soundMb;
        state.counters["sound_held_peak_MB"] = one.soundPeakMb;
        state.counters["text_textures"] = one.textTextures;
        state.counters["text_textures_MB"] = one.textMb;
        state.counters["art_textures_MB"] = one.artMb;
        state.counters["font_faces"] = one.faces;
        state.counters["tour_pages"] = one.pages;
        state.counters["tour_pages_tapped"] = one.pagesWithItems;
        state.counters["tour_taps"] = one.taps;
        state.counters["tour_taps_sounded"] = one.tapsSounded;
        state.counters["tour_s"] = one.lapMs / 1000;
    }
}

}  // namespace

BENCHMARK(BM_TourOfAllPages)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();

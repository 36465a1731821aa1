// Frames of the built book, in process, headless (software renderer), as the
// program draws them. Each tick is timed whole: input, timers, frame scripts,
// tweens and drawing.
//  - Page2SteadyFrame: a tick on page 2 after it has settled, beside the same
//    tick with the canvas drawn whole (how every frame used to be drawn);
//    medians of both, taken alternately, and their ratio.
//  - PageTurnWorstTick: a tour of the book with the next button from a fresh
//    start (every page a first visit), 600 ms on each page: the worst tick of
//    any turn, the median turn's worst tick, and the turns whose worst tick
//    goes over 16 ms (the program itself, from its --timing file).
//    After it, a tour of the rest of the book: the largest the text and art
//    texture caches grew.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "HeadlessBook.h"
#include "content/PackLoader.h"

namespace fs = std::filesystem;

namespace {

const rt::Pack* builtPack() {
    static std::unique_ptr<rt::Pack> pack = []() -> std::unique_ptr<rt::Pack> {
        fs::path dir = fs::path(TIRAVEL_BINARY_DIR) / "pack";
        if (!fs::exists(dir / "book.json")) return nullptr;
        return std::make_unique<rt::Pack>(rt::loadPack(dir.string()));
    }();
    return pack.get();
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The program's host on the built pack, started on its start screen.
struct Book {
    bench::HeadlessBook app{"frames"};
    rt::sdl::Host* host = nullptr;

    bool start(std::string& error) {
        if (!app.start(*builtPack(), error)) return false;
        host = &app.host();
        return true;
    }
    // One tick as the headless driver runs it; its wall time in ms.
    double tick() {
        auto t0 = std::chrono::steady_clock::now();
        rt::Runtime& rt = host->runtime();
        auto before = rt.tickCount();
        rt.advance(rt.frameIntervalMs());
        if (rt.tickCount() == before) rt.tick();
        host->afterTick();
        host->drawFrame();
        return msSince(t0);
    }
    void tap(double x, double y) {
        host->runtime().pointerDown(x, y);
        host->runtime().pointerUp(x, y);
    }
    // Ticks for `ms` of the virtual clock; the wall time of each.
    std::vector<double> wait(double ms) {
        std::vector<double> out;
        int n = int(ms / host->runtime().frameIntervalMs());
        for (int i = 0; i < n; ++i) out.push_back(tick());
        return out;
    }
};

// The start screen's play button, and the toolbar's next button.
constexpr double kPlayX = 375, kPlayY = 750, kNextX = 67, kNextY = 1260;

void BM_Page2SteadyFrame(benchmark::State& state) {
    if (!builtPack()) return state.SkipWithError("the content pack is not built");
    Book book;
    std::string error;
    if (!book.start(error)) return state.SkipWithError(error.c_str());
    book.wait(200);
    book.tap(kPlayX, kPlayY);
    book.wait(600);
    book.tap(kNextX, kNextY);
    book.wait(3000);  // the page settles: its texts set, its art in textures
    std::vector<double> steady, whole;
    for (auto _ : state) {
        steady.push_back(book.tick());
        state.PauseTiming();
        book.host->renderer().invalidate();
        whole.push_back(book.tick());
        state.ResumeTiming();
    }
    double s = median(steady), w = median(whole);
    state.counters["steady_ms"] = s;
    state.counters["drawn_whole_ms"] = w;
    state.counters["ratio"] = w > 0 ? s / w : 0;

    // Then on through every page (one program per process: this is the only
    // benchmark here that runs the host in process): the largest the text and
    // art textures grew, each page's size taken at its end.
    size_t peakText = 0, peakArt = 0;
    for (int page = 3; page <= 92; ++page) {
        book.tap(kNextX, kNextY);
        book.wait(600);
        peakText = std::max(peakText, book.host->text().cacheBytes());
        peakArt = std::max(peakArt, book.host->renderer().artBytes());
    }
    state.counters["text_cache_peak_MB"] = double(peakText) / (1 << 20);
    state.counters["text_cache_budget_MB"] = double(book.host->text().cacheBudget()) / (1 << 20);
    state.counters["art_cache_peak_MB"] = double(peakArt) / (1 << 20);
}

// The tour runs the program itself (a fresh process: every page a first
// visit), headless, writing its timing file; the ticks are grouped by page.
void BM_PageTurnWorstTick(benchmark::State& state) {
    fs::path bin(TIRAVEL_BINARY_DIR);
    if (!builtPack() || !fs::exists(bin / "tiravel"))
        return state.SkipWithError("needs the program and the built pack");
    fs::path work = fs::temp_directory_path() / ("tiravel-bench-tour-" + std::to_string(::getpid()));
    fs::create_directories(work);
    {
        std::ofstream script(work / "tour.txt");
        script << "wait 200\ntap " << kPlayX << " " << kPlayY << "\nwait 600\n";
        for (int page = 2; page <= 92; ++page) script << "tap " << kNextX << " " << kNextY << "\nwait 600\n";
    }
    std::string cmd = "'" + (bin / "tiravel").string() + "' --content '" + (bin / "pack").string() + "' --headless '" +
                      (work / "tour.txt").string() + "' --store '" + (work / "store").string() + "' --timing '" +
                      (work / "timing.txt").string() + "' >/dev/null 2>&1";
    std::vector<double> worst;  // per turn, over every tour
    double worstTick = 0;
    int over = 0, tours = 0;
    for (auto _ : state) {
        fs::remove_all(work / "store");
        if (std::system(cmd.c_str()) != 0) return state.SkipWithError("the program failed");
        state.PauseTiming();
        std::ifstream in(work / "timing.txt");
        double clock, tick, draw;
        int page, last = -1;
        double w = 0;
        auto endTurn = [&] {
            worst.push_back(w);
            worstTick = std::max(worstTick, w);
            over += w > 16;
            w = 0;
        };
        while (in >> clock >> tick >> draw >> page) {
            if (page < 2) {  // the start screen and the chapter index
                last = page;
                continue;
            }
            if (page != last) {
                if (last >= 2) endTurn();
                last = page;
            }
            w = std::max(w, tick);
        }
        if (last >= 2) endTurn();
        ++tours;
        state.ResumeTiming();
    }
    fs::remove_all(work);
    state.counters["worst_tick_ms"] = worstTick;
    state.counters["median_turn_worst_ms"] = median(worst);
    state.counters["turns_over_16ms"] = tours ? double(over) / tours : 0;
    state.counters["turns"] = tours ? double(worst.size()) / tours : 0;
}

}  // namespace

BENCHMARK(BM_Page2SteadyFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PageTurnWorstTick)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();

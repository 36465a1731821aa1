// Sound: the content pack's size on disk, and the first tap of an item to the
// mixer call.
//
// PackOnDisk: every file of the built pack, the audio among it, and for
// scale the same sounds as 16-bit WAV at their rate (22.05 kHz mono).
//
// FirstTapToMixer: the program's host, headless, in this process, on page 7
// of the built book; each iteration comes to the page anew (next page, then
// back) and times a tap on an item from the input to the mixer's start of its
// sound. Side by side in each iteration: with the page's sounds decoded ahead
// as the page is shown (the program's way), and with nothing decoded ahead,
// so that the tap decodes (the way of a device that loads on first use).
// Medians of both, and their ratio.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessBook.h"
#include "content/PackLoader.h"
#include "headless/Script.h"

namespace fs = std::filesystem;

namespace {

fs::path packDir() { return fs::path(TIRAVEL_BINARY_DIR) / "pack"; }

void BM_PackOnDisk(benchmark::State& state) {
    if (!fs::exists(packDir() / "book.json")) {
        state.SkipWithError("needs the built pack in the build folder");
        return;
    }
    double total = 0, audio = 0, wav = 0;
    for (auto _ : state) {
        total = audio = 0;
        for (auto& e : fs::recursive_directory_iterator(packDir())) {
            if (!e.is_regular_file()) continue;
            total += double(e.file_size());
            if (e.path().parent_path().filename() == "audio") audio += double(e.file_size());
        }
    }
    rt::Pack pack = rt::loadPack(packDir().string());
    for (auto& [name, s] : pack.sounds) wav += 44 + s.duration * 22050 * 2;
    const double mb = 1024.0 * 1024.0;
    state.counters["pack_MB"] = total / mb;
    state.counters["audio_MB"] = audio / mb;
    state.counters["audio_as_wav_MB"] = wav / mb;
    state.counters["audio_vs_wav"] = wav > 0 ? audio / wav : 0;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_FirstTapToMixer(benchmark::State& state) {
    if (!fs::exists(packDir() / "book.json")) {
        state.SkipWithError("needs the built pack in the build folder");
        return;
    }
    rt::Pack book = rt::loadPack(packDir().string());
    bench::HeadlessBook app("sound");
    std::string error;
    if (!app.start(book, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt::sdl::Host& host = app.host();
    rt::headless::HeadlessRunner& runner = app.runner();
    // Into the book, to page 7 (next is the toolbar's left button).
    std::string to7 = "wait 200\ntap 375 760\nwait 300\n";
    for (int p = 2; p <= 7; ++p) to7 += "tap 67 1260\nwait 300\n";
    runner.run(rt::headless::parseScript(to7, "to page 7"));
    // Away to page 8 and back (the previous button is the toolbar's right one).
    auto again = rt::headless::parseScript("tap 67 1260\nwait 300\ntap 683 1260\nwait 300\n", "away and back");
    rt::Runtime& rt = host.runtime();
    const double perMs = double(SDL_GetPerformanceFrequency()) / 1000.0;

    auto firstTap = [&](size_t budget) -> double {
        host.audio().setBudget(budget, 0);
        runner.run(again);
        host.audio().waitLoaded();
        Uint64 t0 = SDL_GetPerformanceCounter();
        rt.pointerDown(375, 500);
        rt.pointerUp(375, 500);
        rt.tick();
        Uint64 started = host.audio().lastStartCounter();
        host.afterTick();
        return started > t0 ? double(started - t0) / perMs : -1;
    };
    std::vector<double> ahead, atTap;
    for (auto _ : state) {
        double a = firstTap(size_t(48) << 20), b = firstTap(0);
        if (a < 0 || b < 0) {
            state.SkipWithError("the tap on page 7 started no sound");
            break;
        }
        ahead.push_back(a);
        atTap.push_back(b);
        state.SetIterationTime((a + b) / 1000.0);
    }
    state.counters["decoded_ahead_ms"] = median(ahead);
    state.counters["decoded_at_tap_ms"] = median(atTap);
    state.counters["ahead_vs_at_tap"] = median(atTap) > 0 ? median(ahead) / median(atTap) : 0;
}

}  // namespace

BENCHMARK(BM_PackOnDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstTapToMixer)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

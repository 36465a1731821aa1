// Resident memory over a tour of the whole book (tests/scripts/page_tour.script:
// into the book, then page by page to the last, tapping an item on each): the
// program's host, headless, in this process, on the built pack. Reported:
// the peak (VmHWM), the resident memory after page 1 and after the tour
// (VmRSS), their ratio, and at the tour's end how much of it is decoded sound,
// text and art textures, and how many font faces are open.
// One iteration: a process's peak cannot be measured twice.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "AppClasses.h"
#include "content/PackLoader.h"
#include "headless/HeadlessRunner.h"
#include "headless/Script.h"
#include "sdl/Host.h"

namespace fs = std::filesystem;

namespace {

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(std::string(field) + ":", 0) == 0) return std::stod(line.substr(line.find(':') + 1)) / 1024.0;
    return 0;
}

void BM_TourOfAllPages(benchmark::State& state) {
    fs::path pack = fs::path(TIRAVEL_BINARY_DIR) / "pack";
    if (!fs::exists(pack / "book.json")) {
        state.SkipWithError("needs the built pack in the build folder");
        return;
    }
    fs::path work = fs::temp_directory_path() / ("tiravel-bench-memory-" + std::to_string(::getpid()));
    auto commands = rt::headless::loadScript(fs::path(TIRAVEL_SOURCE_DIR) / "tests/scripts/page_tour.script");
    // Page 1 is reached before the first tap on the next button (67 1260).
    size_t split = 0;
    while (split < commands.size() && commands[split].source != "tap 67 1260") ++split;

    for (auto _ : state) {
        rt::Pack book = rt::loadPack(pack.string());
        rt::sdl::HostOptions opt;
        opt.headless = true;
        opt.storeDir = (work / "store").string();
        rt::sdl::Host host(book, opt);
        std::string error;
        if (!host.init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        host.start(app::AppClasses::registry());
        rt::headless::HeadlessRunner runner(host, (work / "shots").string());
        auto settle = [&] {
            host.audio().waitLoaded();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        };
        runner.run({commands.begin(), commands.begin() + long(split)});
        settle();
        double page1 = statusMb("VmRSS");
        runner.run({commands.begin() + long(split), commands.end()});
        settle();
        double after = statusMb("VmRSS");
        state.counters["peak_MB"] = statusMb("VmHWM");
        state.counters["after_page1_MB"] = page1;
        state.counters["after_tour_MB"] = after;
        state.counters["after_tour_vs_page1"] = page1 > 0 ? after / page1 : 0;
        state.counters["sound_held_MB"] = double(host.audio().heldBytes()) / (1024.0 * 1024.0);
        state.counters["sound_held_peak_MB"] = double(host.audio().heldPeakBytes()) / (1024.0 * 1024.0);
        state.counters["text_textures"] = double(host.text().cacheSize());
        state.counters["text_textures_MB"] = double(host.text().cacheBytes()) / (1024.0 * 1024.0);
        state.counters["art_textures_MB"] = double(host.renderer().artBytes()) / (1024.0 * 1024.0);
        state.counters["font_faces"] = double(host.text().openFaces());
    }
    std::error_code ec;
    fs::remove_all(work, ec);
}

}  // namespace

BENCHMARK(BM_TourOfAllPages)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

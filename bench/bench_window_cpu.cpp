// CPU of the program's window, against the bare SDL program waiting for
// events in a window of its own (bare_sdl_start --window), side by side in
// each iteration. The program's host runs in this process on the built pack,
// its window loop fed taps through SDL's event queue; the CPU time of the
// whole process (every thread: the GL driver's, audio, the sound loader) per
// second of wall time is taken over
//  - the start screen at rest,
//  - page 1 at rest (the chapter index),
//  - a recitation looping on the alphabet page (only its pointer moves),
// each for TIRAVEL_BENCH_SECONDS (10 by default), after it has settled.
// TIRAVEL_BENCH_TRACE names a trace file for the program's run.
// Needs a display: run it as `xvfb-run -a build/bench_window_cpu`; with no
// display it falls back on SDL's offscreen driver. With no audio driver
// named (SDL_AUDIODRIVER), sound is played at its pace into /dev/null.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "AppClasses.h"
#include "content/PackLoader.h"
#include "sdl/Host.h"

namespace fs = std::filesystem;

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double wallSeconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

double seconds() {
    const char* s = std::getenv("TIRAVEL_BENCH_SECONDS");
    double v = s ? std::atof(s) : 0;
    return v > 0 ? v : 10;
}

// The bare program in its window for `s` seconds: its CPU-s per s.
double bare(const rt::Pack& pack, double s) {
    std::string cmd = "'" + (fs::path(TIRAVEL_BINARY_DIR) / "bare_sdl_start").string() + "' --window " +
                      std::to_string(s);
    for (auto& [key, file] : pack.fonts) {
        fs::path f = file;
        if (!f.is_absolute()) f = fs::path(pack.dir) / f;
        cmd += " '" + f.string() + "'";
    }
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p) return -1;
    double v = -1;
    // Its last line says it; others before it may tell of its frames.
    char line[256];
    while (std::fgets(line, sizeof line, p))
        if (std::sscanf(line, "cpu_s_per_s %lf", &v) != 1) v = -1;
    return pclose(p) == 0 ? v : -1;
}

// What the timer thread does at a step: tap a canvas point, take a sample, quit.
struct Step {
    enum Kind { Tap, Sample, Quit } kind;
    double x = 0, y = 0;
};

struct Schedule {
    std::vector<std::pair<double, Step>> steps;  // at ms from the loop's start
    std::vector<std::array<double, 2>> samples;  // cpu, wall
    std::atomic<size_t> taken{0};
    rt::sdl::ShowAll mapping{1, 1, 1, 1};
    // Set by the timer's thread as the last thing it does with the schedule:
    // SDL_RemoveTimer does not wait for a callback that is running.
    std::atomic<bool> done{false};
    size_t next = 0;
};

Uint32 onTimer(Uint32, void* param) {
    auto& s = *static_cast<Schedule*>(param);
    // Moved on before the quit goes out: the loop reads it once it has ended.
    const auto& [at, step] = s.steps[s.next++];
    if (step.kind == Step::Sample) {
        s.samples[s.taken++] = {cpuSeconds(), wallSeconds()};
    } else if (step.kind == Step::Quit) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    } else {
        double wx = 0, wy = 0;
        s.mapping.toWindow(step.x, step.y, wx, wy);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = int(std::lround(wx));
            e.button.y = int(std::lround(wy));
            SDL_PushEvent(&e);
        }
    }
    if (s.next >= s.steps.size()) {
        s.done.store(true, std::memory_order_release);
        return 0;
    }
    return Uint32(std::max(1.0, s.steps[s.next].first - at));
}

void BM_WindowCpu(benchmark::State& state) {
    fs::path packDir = fs::path(TIRAVEL_BINARY_DIR) / "pack";
    if (!fs::exists(packDir / "book.json") || !fs::exists(fs::path(TIRAVEL_BINARY_DIR) / "bare_sdl_start"))
        return state.SkipWithError("needs the built pack and bare_sdl_start in the build folder");
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // With no sound card, sound goes to nowhere at the pace of a real device
    // (SDL's dummy driver would run through it at once).
    if (!std::getenv("SDL_AUDIODRIVER")) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    }
    rt::Pack pack = rt::loadPack(packDir.string());
    fs::path store = fs::temp_directory_path() / ("tiravel-bench-window-" + std::to_string(::getpid()));
    const double D = seconds() * 1000, settle = 2000;
    std::vector<double> bareRate, startRate, pageRate, loopRate;
    std::string driver;
    for (auto _ : state) {
        bareRate.push_back(bare(pack, D / 1000));
        fs::remove_all(store);
        rt::sdl::HostOptions o;
        o.storeDir = store.string();
        if (const char* trace = std::getenv("TIRAVEL_BENCH_TRACE")) o.tracePath = trace;
        rt::sdl::Host host(pack, o);
        std::string error;
        if (!host.init(error)) return state.SkipWithError(error.c_str());
        host.start(app::AppClasses::registry());
        driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        Schedule s;
        s.mapping = host.mapping();
        double t = settle;
        auto add = [&](double at, Step step) { s.steps.push_back({at, step}); };
        // The start screen, then page 1 (play), then the alphabet page
        // (chapter 1 of the index) and its letter 5, which loops.
        add(t, {Step::Sample});
        add(t += D, {Step::Sample});
        add(t, {Step::Tap, 375, 740});
        add(t += settle, {Step::Sample});
        add(t += D, {Step::Sample});
        add(t, {Step::Tap, 375, 310});
        add(t += 1000, {Step::Tap, 118, 305});
        add(t += settle, {Step::Sample});
        add(t += D, {Step::Sample});
        add(t, {Step::Quit});
        s.samples.resize(6);
        SDL_TimerID timer = SDL_AddTimer(Uint32(s.steps[0].first), onTimer, &s);
        host.runWindow();
        SDL_RemoveTimer(timer);
        // A loop that ended early removed the timer before its last step: wait a while, not for ever.
        for (int i = 0; i < 1000 && !s.done.load(std::memory_order_acquire); ++i) SDL_Delay(1);
        if (s.taken != 6) return state.SkipWithError("the window closed early");
        auto rate = [&](size_t i) {
            return (s.samples[i + 1][0] - s.samples[i][0]) / (s.samples[i + 1][1] - s.samples[i][1]);
        };
        startRate.push_back(rate(0));
        pageRate.push_back(rate(2));
        loopRate.push_back(rate(4));
    }
    fs::remove_all(store);
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    double b = median(bareRate);
    state.counters["bare_cpu_s_per_s"] = b;
    state.counters["start_screen_cpu_s_per_s"] = median(startRate);
    state.counters["page1_cpu_s_per_s"] = median(pageRate);
    state.counters["looping_cpu_s_per_s"] = median(loopRate);
    state.counters["page1_vs_bare"] = b > 0 ? median(pageRate) / b : 0;
    state.counters["looping_vs_bare"] = b > 0 ? median(loopRate) / b : 0;
    state.SetLabel(driver);
}

}  // namespace

BENCHMARK(BM_WindowCpu)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();

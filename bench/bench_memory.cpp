// Memory over tours of the whole book (tests/scripts/page_tour.script: into
// the book, then page by page to the last, tapping an item on each but the
// chapter index): the program's host, headless, on the built pack, each run
// in a process of its own (forked), side by side in one benchmark run:
//  - a run that stays on page 1 as long as a tour takes;
//  - one tour;
//  - three laps of the tour (back to page 1 between them).
// Reported per run: the peak resident memory (VmHWM), the largest PSS (the
// process's share of the pages it maps, from smaps_rollup) taken after each
// page, and the median resident memory over the pages of each lap; the tour's
// peak against the run on page 1, three laps against one; and at the tour's
// end how much of it is decoded sound, text and art textures, and how many
// font faces are open. One iteration: a process's peak cannot be measured twice.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "HeadlessBook.h"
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
    bool ok = false;
};

// The commands up to page 1, and those of one lap (page 1 to the last, and back).
struct Tour {
    std::vector<Command> intoBook, lap;
    double lapMs = 0;
};

Tour loadTour() {
    auto commands = rt::headless::loadScript(fs::path(TIRAVEL_SOURCE_DIR) / "tests/scripts/page_tour.script");
    Tour t;
    // Page 1 is reached before the first tap on the next button.
    size_t split = 0;
    while (split < commands.size() && commands[split].source != "tap 67 1260") ++split;
    t.intoBook.assign(commands.begin(), commands.begin() + long(split));
    for (size_t i = split; i < commands.size(); ++i)
        if (commands[i].kind != Command::Shot) t.lap.push_back(commands[i]);
    // The toolbar's back button returns to page 1, the chapter index.
    for (auto& c : rt::headless::parseScript("tap 565 1260\nwait 1800\n", "lap")) t.lap.push_back(c);
    for (auto& c : t.lap)
        if (c.kind == Command::Wait) t.lapMs += c.a[0];
    return t;
}

// Runs `laps` laps of the tour (none: stays on page 1 as long as one lap takes).
Result measure(const Tour& tour, int laps) {
    Result r;
    rt::Pack book = rt::loadPack((fs::path(TIRAVEL_BINARY_DIR) / "pack").string());
    bench::HeadlessBook app("memory");
    std::string error;
    if (!app.start(book, error)) return r;
    rt::sdl::Host& host = app.host();
    rt::headless::HeadlessRunner& runner = app.runner();
    auto sample = [&](std::vector<double>* rss) {
        host.audio().waitLoaded();
        r.pssPeakMb = std::max(r.pssPeakMb, procMb("smaps_rollup", "Pss"));
        if (rss) rss->push_back(procMb("status", "VmRSS"));
    };
    runner.run(tour.intoBook);
    sample(nullptr);
    r.page1Mb = procMb("status", "VmRSS");
    if (laps == 0) {
        Command wait;
        wait.kind = Command::Wait;
        wait.source = "wait";
        wait.a[0] = 1200;
        for (double t = 0; t < tour.lapMs; t += wait.a[0]) {
            runner.run({wait});
            sample(nullptr);
        }
    }
    for (int lap = 0; lap < laps; ++lap) {
        std::vector<double> rss;
        // A page at a time: each begins with the next button.
        for (size_t i = 0; i < tour.lap.size();) {
            size_t end = i + 1;
            while (end < tour.lap.size() && tour.lap[end].source != "tap 67 1260") ++end;
            runner.run({tour.lap.begin() + long(i), tour.lap.begin() + long(end)});
            sample(&rss);
            i = end;
        }
        if (lap < 3) r.lapMedianMb[lap] = median(rss);
    }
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
Result measureApart(const Tour& tour, int laps) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Result r = measure(tour, laps);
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
    Tour tour = loadTour();
    for (auto _ : state) {
        Result stay = measureApart(tour, 0);
        Result one = measureApart(tour, 1);
        Result three = measureApart(tour, 3);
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
    }
}

}  // namespace

BENCHMARK(BM_TourOfAllPages)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();

// Cold start of the whole program, headless, to its first frame drawn, beside
// a bare SDL program that opens the same fonts and draws one frame. Each
// iteration starts a new process; the ratio benchmark runs both alternately
// and reports their medians and the ratio of the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Setup {
    std::string tiravel, bare, ok;
    bool ready = false;
};

const Setup& setup() {
    static Setup s = [] {
        Setup s;
        fs::path bin(TIRAVEL_BINARY_DIR);
        fs::path pack = bin / "pack";
        if (!fs::exists(bin / "tiravel") || !fs::exists(bin / "bare_sdl_start") || !fs::exists(pack / "book.json")) {
            s.ok = "needs the tiravel program, bare_sdl_start and the built pack in " + bin.string();
            return s;
        }
        fs::path work = fs::temp_directory_path() / ("tiravel-bench-start-" + std::to_string(::getpid()));
        fs::create_directories(work);
        std::ofstream(work / "empty.txt") << "# start, draw the first frame, stop\n";
        s.tiravel = "'" + (bin / "tiravel").string() + "' --content '" + pack.string() + "' --headless '" +
                    (work / "empty.txt").string() + "' --store '" + (work / "store").string() + "' >/dev/null 2>&1";
        std::ifstream in(pack / "book.json");
        auto book = nlohmann::json::parse(in);
        std::string fonts;
        for (auto& [k, v] : book["fonts"].items()) {
            fs::path f = v.get<std::string>();
            if (!f.is_absolute()) f = pack / f;
            fonts += " '" + f.string() + "'";
        }
        s.bare = "'" + (bin / "bare_sdl_start").string() + "'" + fonts + " >/dev/null 2>&1";
        s.ready = true;
        return s;
    }();
    return s;
}

double runMs(const std::string& cmd) {
    auto t0 = std::chrono::steady_clock::now();
    int st = std::system(cmd.c_str());
    auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return -1;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void coldStart(benchmark::State& state, bool program) {
    const Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError(s.ok.c_str());
        return;
    }
    for (auto _ : state) {
        double ms = runMs(program ? s.tiravel : s.bare);
        if (ms < 0) {
            state.SkipWithError("the process failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_ColdStartToFirstFrame_Tiravel(benchmark::State& state) { coldStart(state, true); }
void BM_ColdStartToFirstFrame_BareSdl(benchmark::State& state) { coldStart(state, false); }

void BM_ColdStartRatio(benchmark::State& state) {
    const Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError(s.ok.c_str());
        return;
    }
    std::vector<double> prog, bare;
    for (auto _ : state) {
        // Alternate, so that both meet the same state of the machine.
        for (int i = 0; i < 9; ++i) {
            prog.push_back(runMs(s.tiravel));
            bare.push_back(runMs(s.bare));
        }
    }
    double p = median(prog), b = median(bare);
    state.counters["tiravel_ms"] = p;
    state.counters["bare_sdl_ms"] = b;
    state.counters["ratio"] = b > 0 ? p / b : 0;
}

}  // namespace

BENCHMARK(BM_ColdStartToFirstFrame_Tiravel)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ColdStartToFirstFrame_BareSdl)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ColdStartRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

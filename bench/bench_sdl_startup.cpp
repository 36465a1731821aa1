// Cold start of the whole program, headless, against a bare SDL program that
// opens the same fonts and draws one frame; and the program's start as the
// book grows (the built book, and synthetic copies of it x2 and x4). Each run
// is a new process, started directly (no shell): the time to the line "first
// frame drawn" on its standard output (the program's trace, the bare
// program's own line), and the time until it has ended. The programs run in
// turn, so that all meet the same state of a busy machine; the benchmarks
// report the medians and the ratios of the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GrownBook.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
    double firstFrameMs = -1, wholeMs = -1;
    double cpuMs = -1;  // user and system time of the whole process: less swayed by a busy machine
};

// Runs argv; the times to "first frame drawn" and to the end, or -1s when it
// failed or never said it.
Times run(const std::vector<std::string>& argv) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto t0 = Clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    Times t;
    std::string seen;
    char buf[4096];
    for (ssize_t n; spawned == 0 && (n = ::read(out[0], buf, sizeof buf)) > 0;) {
        seen.append(buf, size_t(n));
        if (t.firstFrameMs < 0 && seen.find("first frame drawn\n") != std::string::npos)
            t.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    ::close(out[0]);
    int status = 0;
    struct rusage ru {};
    if (spawned != 0 || ::wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    t.wholeMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    t.cpuMs = (double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e6 +
               double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec)) /
              1000.0;
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Setup {
    std::string error;
    fs::path work;
    std::vector<std::string> bare;
    std::vector<std::unique_ptr<bench::GrownBook>> books;  // x1, x2, x4, and x1 without its index

    std::vector<std::string> tiravel(size_t book) const {
        return {(fs::path(TIRAVEL_BINARY_DIR) / "tiravel").string(),
                "--content",
                books[book]->dir().string(),
                "--headless",
                (work / "empty.txt").string(),
                "--store",
                (work / "store").string(),
                "--trace",
                "/dev/stdout"};
    }
};

const Setup& setup() {
    static Setup s = [] {
        Setup s;
        fs::path bin(TIRAVEL_BINARY_DIR);
        fs::path pack = bin / "pack";
        if (!fs::exists(bin / "tiravel") || !fs::exists(bin / "bare_sdl_start") || !fs::exists(pack / "book.json")) {
            s.error = "needs the tiravel program, bare_sdl_start and the built pack in " + bin.string();
            return s;
        }
        s.work = fs::temp_directory_path() / ("tiravel-bench-start-" + std::to_string(::getpid()));
        fs::create_directories(s.work);
        std::ofstream(s.work / "empty.txt") << "# start, draw the first frame, stop\n";
        s.bare.push_back((bin / "bare_sdl_start").string());
        std::ifstream in(pack / "book.json");
        auto book = nlohmann::json::parse(in);
        for (auto& [k, v] : book["fonts"].items()) {
            fs::path f = v.get<std::string>();
            s.bare.push_back((f.is_absolute() ? f : pack / f).string());
        }
        for (int copies : {1, 2, 4}) s.books.push_back(std::make_unique<bench::GrownBook>(pack, copies));
        s.books.push_back(std::make_unique<bench::GrownBook>(pack, 1, false));
        return s;
    }();
    return s;
}

// Runs each program `rounds` times in turn; their times in the order given.
std::vector<std::vector<Times>> inTurn(const std::vector<std::vector<std::string>>& programs, int rounds) {
    std::vector<std::vector<Times>> times(programs.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t p = 0; p < programs.size(); ++p) times[p].push_back(run(programs[p]));
    return times;
}

bool failed(const std::vector<Times>& ts) {
    return std::any_of(ts.begin(), ts.end(), [](const Times& t) { return t.wholeMs < 0 || t.firstFrameMs < 0; });
}

double medianOf(const std::vector<Times>& ts, double Times::*field) {
    std::vector<double> v;
    for (const Times& t : ts) v.push_back(t.*field);
    return median(v);
}

// The program on the built book against the bare program: whole process and
// to the first frame; and the same book without its index (checked whole at
// every start, as before the index), against the indexed one.
void BM_ColdStartRatio(benchmark::State& state) {
    const Setup& s = setup();
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    std::vector<std::vector<Times>> t;
    for (auto _ : state) t = inTurn({s.tiravel(0), s.bare, s.tiravel(3)}, 15);
    if (failed(t[0]) || failed(t[1]) || failed(t[2])) return state.SkipWithError("a process failed");
    const double pw = medianOf(t[0], &Times::wholeMs), bw = medianOf(t[1], &Times::wholeMs);
    const double pf = medianOf(t[0], &Times::firstFrameMs), bf = medianOf(t[1], &Times::firstFrameMs);
    state.counters["tiravel_ms"] = pw;
    state.counters["bare_sdl_ms"] = bw;
    state.counters["ratio"] = pw / bw;
    state.counters["tiravel_first_frame_ms"] = pf;
    state.counters["bare_first_frame_ms"] = bf;
    state.counters["first_frame_ratio"] = pf / bf;
    state.counters["cpu_ratio"] = medianOf(t[0], &Times::cpuMs) / medianOf(t[1], &Times::cpuMs);
    state.counters["unindexed_first_frame_ms"] = medianOf(t[2], &Times::firstFrameMs);
    state.counters["unindexed_vs_indexed_first_frame"] = medianOf(t[2], &Times::firstFrameMs) / pf;
}
BENCHMARK(BM_ColdStartRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// The program on the book x1, x2 and x4, and the bare program, in turn: the
// first frame of each book against x1's, and each whole process against the
// bare program's.
void BM_StartupAsTheBookGrows(benchmark::State& state) {
    const Setup& s = setup();
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    std::vector<std::vector<Times>> t;
    for (auto _ : state) t = inTurn({s.tiravel(0), s.tiravel(1), s.tiravel(2), s.bare}, 11);
    for (const auto& ts : t)
        if (failed(ts)) return state.SkipWithError("a process failed");
    const double bare = medianOf(t[3], &Times::wholeMs), first1 = medianOf(t[0], &Times::firstFrameMs);
    const double cpu1 = medianOf(t[0], &Times::cpuMs);
    const char* names[] = {"x1", "x2", "x4"};
    for (size_t b = 0; b < 3; ++b) {
        const double first = medianOf(t[b], &Times::firstFrameMs), whole = medianOf(t[b], &Times::wholeMs);
        state.counters[std::string(names[b]) + "_first_frame_ms"] = first;
        state.counters[std::string(names[b]) + "_first_frame_vs_x1"] = first / first1;
        state.counters[std::string(names[b]) + "_whole_vs_bare"] = whole / bare;
        state.counters[std::string(names[b]) + "_cpu_vs_x1"] = medianOf(t[b], &Times::cpuMs) / cpu1;
        state.counters[std::string(names[b]) + "_book_MB"] = double(s.books[b]->bookBytes()) / 1e6;
    }
}
BENCHMARK(BM_StartupAsTheBookGrows)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

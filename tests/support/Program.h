#pragma once
// The real program for end-to-end tests: files in and out, a scratch folder,
// and a headless run of `tiravel` with its printed output and trace.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

// The whole file; empty when it cannot be read.
inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes the file, making its folder first.
inline void writeFile(const fs::path& p, const std::string& text) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A fresh folder under the temp dir, its name unique to this process and test;
// removed with everything in it when the object goes, unless kept.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag) {
        static int n = 0;
        std::string name = "tiravel-" + tag + "-" + std::to_string(::getpid());
        if (auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string("-") + info->test_suite_name() + "." + info->name();
        name += "-" + std::to_string(n++);
        dir_ = fs::temp_directory_path() / name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!keep_) fs::remove_all(dir_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return dir_; }
    fs::path operator/(const fs::path& p) const { return dir_ / p; }
    // Leaves the folder in place to be looked at (after a failure).
    void keep() { keep_ = true; }

private:
    fs::path dir_;
    bool keep_ = false;
};

inline fs::path programPath() { return fs::path(TIRAVEL_BINARY_DIR) / "tiravel"; }
inline fs::path packPath() { return fs::path(TIRAVEL_BINARY_DIR) / "pack"; }

// Whether the program and the book's pack have been built next to the tests.
inline bool programAndPackBuilt() { return fs::exists(programPath()) && fs::exists(packPath() / "book.json"); }

// Whether the child has exited within `ms`, leaving it to be reaped.
inline bool exitsWithin(pid_t pid, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        siginfo_t info{};
        if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// Waits up to `ms` for the file to hold `text`.
inline bool appears(const fs::path& file, const std::string& text, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        if (readFile(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

using Env = std::vector<std::pair<std::string, std::string>>;

struct Options {
    fs::path program = programPath();
    fs::path content = packPath();                  // --content
    fs::path script;                                // --headless
    fs::path trace, store, shots, share, audioOut;  // each passed only when set
    fs::path output;                                // a copy of what it printed, when set
    std::vector<std::string> extra;                 // further arguments, as given
    Env env;                                        // added to (or replacing in) its environment
    std::vector<std::string> unset;                 // names taken out of its environment
    bool headless = true;                           // --headless with `script`; else a window
    // Called once the program has started, before its output is read (to
    // signal it, say); it must not reap the child.
    std::function<void(pid_t)> whileRunning;
};

// Options for a headless run of `script` over the pack in `content`: the
// script is written into `work` as run.script, and the trace (trace.txt), the
// screenshots (shots/) and the store (store/) are kept there.
inline Options scriptedRun(const ScratchDir& work, const fs::path& content, const std::string& script) {
    writeFile(work / "run.script", script);
    Options o;
    o.content = content;
    o.script = work / "run.script";
    o.trace = work / "trace.txt";
    o.shots = work / "shots";
    o.store = work / "store";
    return o;
}

struct Run {
    int status = -1;     // the exit code; -1 when it did not exit by itself
    int signal = 0;      // the signal that ended it, when one did
    std::string output;  // stdout and stderr, as they came
    std::string trace;   // the trace file, when one was asked for
};

// Runs the program (headless unless asked otherwise), without a shell: every path goes to it as one
// argument whatever it holds.
inline Run runHeadless(const Options& o) {
    std::vector<std::string> args = {o.program.string(), "--content", o.content.string()};
    if (o.headless) args.insert(args.end(), {"--headless", o.script.string()});
    const std::pair<const char*, const fs::path*> optional[] = {{"--trace", &o.trace},
                                                                {"--store", &o.store},
                                                                {"--shots", &o.shots},
                                                                {"--share", &o.share},
                                                                {"--audio-out", &o.audioOut}};
    for (auto& [flag, path] : optional)
        if (!path->empty()) args.insert(args.end(), {flag, path->string()});
    args.insert(args.end(), o.extra.begin(), o.extra.end());

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        bool replaced = false;
        for (auto& [k, v] : o.env) replaced = replaced || kv.rfind(k + "=", 0) == 0;
        for (auto& k : o.unset) replaced = replaced || kv.rfind(k + "=", 0) == 0;
        if (!replaced) env.push_back(kv);
    }
    for (auto& [k, v] : o.env) env.push_back(k + "=" + v);

    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a child of a threaded process.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    Run r;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        r.output = "pipe failed";
        return r;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::execve(argv[0], argv.data(), envp.data());
        static const char said[] = "cannot start the program\n";
        [[maybe_unused]] auto w = ::write(2, said, sizeof said - 1);
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        r.output = "fork failed";
        return r;
    }
    if (o.whileRunning) o.whileRunning(pid);
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0) r.output.append(buf, size_t(n));
        else if (n == 0 || errno != EINTR) break;
    }
    ::close(fds[0]);
    int st = 0;
    pid_t waited;
    while ((waited = ::waitpid(pid, &st, 0)) < 0 && errno == EINTR) {
    }
    r.status = waited == pid && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.signal = waited == pid && WIFSIGNALED(st) ? WTERMSIG(st) : 0;
    if (!o.output.empty()) writeFile(o.output, r.output);
    if (!o.trace.empty()) r.trace = readFile(o.trace);
    return r;
}

}  // namespace e2e

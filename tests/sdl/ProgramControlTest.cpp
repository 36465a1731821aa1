// The real program's edges: options and scripts refused before anything
// starts, a headless run stopped by SIGTERM or SIGINT, and a window asked for
// where there is no display.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>

#include "DiskFull.h"
#include "Program.h"
#include "sdl/ExitStatus.h"

namespace fs = std::filesystem;
using e2e::appears;
using e2e::exitsWithin;
using e2e::readFile;
using e2e::writeFile;
using Clock = std::chrono::steady_clock;

namespace {

// A pack of one empty clip.
fs::path miniPack(const fs::path& dir) {
    writeFile(dir / "book.json", R"({"format": 1, "frameRate": 24, "stage": {"width": 750, "height": 1334},
        "root": "Main", "symbols": {"Main": {"kind": "clip", "frames": 1}}})");
    return dir;
}

// Waits up to `ms` for the process's main thread to sleep for 100 ms on end
// (blocked in a call, say).
bool blocks(pid_t pid, int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    auto since = Clock::now();
    do {
        std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
        auto close = stat.rfind(')');
        bool sleeping = close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
        if (!sleeping) since = Clock::now();
        else if (Clock::now() - since >= std::chrono::milliseconds(100)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (Clock::now() < end);
    return false;
}

class ProgramControl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(e2e::programPath())) << "build the tiravel program first"; }
    void TearDown() override {
        if (HasFailure()) work.keep();
    }
    e2e::Options options(const fs::path& content, const std::string& script) {
        return e2e::scriptedRun(work, content, script);
    }
    e2e::ScratchDir work{"control"};
};

}  // namespace

TEST_F(ProgramControl, RefusesBadOptionsAndScriptNumbersBeforeStarting) {
    fs::path pack = miniPack(work / "pack");
    struct Case {
        const char* script;
        std::vector<std::string> args;
        bool folderAsScript;
        std::vector<std::string> says;
        bool fifoAsScript = false;
    } cases[] = {
        {"wait 10\ntap 3000000000 5\n", {}, false, {"run.script:2", "outside -100000..100000"}},
        {"wait 1e15\n", {}, false, {"run.script:1", "beyond a day"}},
        {"wait 10\n", {"--window", "100x100junk"}, false, {"--window", "100x100junk"}},
        {"wait 10\n", {"--window", "100x"}, false, {"--window"}},
        {"", {}, true, {"is a folder"}},
        // Refused at once: a FIFO is opened without waiting for a writer.
        {"", {}, false, {"not a regular file"}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script + (c.args.empty() ? "" : " " + c.args[0] + " " + c.args[1]));
        e2e::Options o = options(pack, c.script);
        o.extra = c.args;
        if (c.folderAsScript) o.script = work.path();
        if (c.fifoAsScript) {
            o.script = work / "fifo";
            ASSERT_TRUE(fs::exists(o.script) || ::mkfifo(o.script.c_str(), 0644) == 0);
        }
        fs::remove(o.trace);
        e2e::Run r = e2e::runHeadless(o);
        EXPECT_EQ(r.status, 2) << r.output;
        for (auto& s : c.says) EXPECT_NE(r.output.find(s), std::string::npos) << s << " in: " << r.output;
        EXPECT_FALSE(fs::exists(o.trace)) << "nothing ran";
    }
}

// A run of almost a day of virtual time, stopped by a signal once it runs.
TEST_F(ProgramControl, SigtermOrSigintEndsAHeadlessRunWithinASecond) {
    if (!e2e::programAndPackBuilt()) GTEST_SKIP() << "the content pack is not built";
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        fs::remove_all(work / "store");
        e2e::Options o = options(e2e::packPath(), "wait 80000000\n");
        fs::remove(o.trace);
        double tookMs = -1;
        o.whileRunning = [&](pid_t pid) {
            bool running = appears(o.trace, "input wait", 20000);
            auto sent = Clock::now();
            ::kill(pid, sig);
            if (exitsWithin(pid, 3000)) tookMs = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
            else ::kill(pid, SIGKILL);
            EXPECT_TRUE(running) << "the run never started";
        };
        e2e::Run r = e2e::runHeadless(o);
        EXPECT_EQ(r.status, 128 + sig) << r.output;
        EXPECT_GE(tookMs, 0) << "still running 3 s after the signal";
        EXPECT_LT(tookMs, 1000);
        EXPECT_NE(r.trace.find("script stopped: signal"), std::string::npos) << r.trace;
        // What the app stored is on disk, whole.
        auto stored = nlohmann::json::parse(readFile(work / "store" / "tiravel_rating.json"), nullptr, false);
        EXPECT_TRUE(stored.is_object() && stored.contains("launches"))
            << readFile(work / "store" / "tiravel_rating.json");
    }
}

TEST_F(ProgramControl, AWindowWithNoDisplayIsRefusedUnlessADriverIsAsked) {
    fs::path pack = miniPack(work / "pack");
    e2e::Options o = options(pack, "");
    o.headless = false;
    o.shots.clear();
    o.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    o.whileRunning = [&](pid_t pid) {
        if (!exitsWithin(pid, 10000)) ::kill(pid, SIGKILL);
    };
    e2e::Run r = e2e::runHeadless(o);
    EXPECT_EQ(r.status, rt::kExitNoDisplay) << "it did not end by itself, or not for the display";
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("xvfb-run"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;

    // Asked for by name, the driver that shows nothing is used; the window
    // closes on SIGTERM as on any quit.
    // The GL driver that SDL's offscreen video loads keeps memory it never
    // frees; under LeakSanitizer that would end this run, not our code.
    const char* asan = std::getenv("ASAN_OPTIONS");
    o.env = {{"SDL_VIDEODRIVER", "offscreen"},
             {"SDL_AUDIODRIVER", "dummy"},
             {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}};
    o.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    fs::remove(o.trace);
    bool drawn = false;
    o.whileRunning = [&](pid_t pid) {
        drawn = appears(o.trace, "first frame drawn", 20000);
        ::kill(pid, SIGTERM);
        if (!exitsWithin(pid, 3000)) ::kill(pid, SIGKILL);
    };
    r = e2e::runHeadless(o);
    EXPECT_TRUE(drawn) << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.trace.find("host window"), std::string::npos) << r.trace;
    EXPECT_NE(r.trace.find("window closed"), std::string::npos) << r.trace;
}

// A run whose own output (trace, timing, audio, screenshot) cannot be written
// says so and ends with the one status that means it, whether the file cannot
// be made or the disk fills while it is written; a file that is not what it
// should be (a half-written WAV) is not left behind.
TEST_F(ProgramControl, OutputThatCannotBeWrittenIsSaidAndEndsWithItsOwnStatus) {
    fs::path pack = miniPack(work / "pack");
    const std::string nowhere = (work / "no-such-folder" / "file").string();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* says;
        bool diskFull = false;
        const char* shot = nullptr;
    } cases[] = {
        {"trace nowhere", {"--trace", nowhere}, "cannot write the trace file"},
        {"timing nowhere", {"--timing", nowhere}, "cannot write the timing file"},
        {"audio nowhere", {"--audio-out", nowhere}, "cannot write the audio output file"},
        {"trace on a full device", {"--trace", "/dev/full"}, "cannot write the trace file /dev/full"},
        {"timing on a full device", {"--timing", "/dev/full"}, "cannot write the timing file /dev/full"},
        {"audio on a full device", {"--audio-out", "/dev/full"}, "cannot write the audio output file /dev/full"},
        {"audio on a full disk", {"--audio-out", (work / "out.wav").string()}, "incomplete file is removed", true},
        {"timing on a full disk", {"--timing", (work / "t.txt").string()}, "incomplete file is removed", true},
        {"screenshot nowhere", {"--shots", "/dev/null/shots"}, "cannot write the screenshot", false, "shot a\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Options o = options(pack, std::string("wait 20000\n") + (c.shot ? c.shot : ""));
        o.trace.clear();
        if (c.shot) o.shots.clear();
        o.extra = c.args;
        e2e::Run r;
        if (c.diskFull) {
            fixture::DiskFull full(8000);
            r = e2e::runHeadless(o);
        } else {
            r = e2e::runHeadless(o);
        }
        EXPECT_EQ(r.status, rt::kExitOutputLost) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(work / "out.wav"));
        EXPECT_FALSE(fs::exists(work / "t.txt"));
    }
}

// An output that is a FIFO nobody reads blocks its opening; a stop signal
// still ends the run there, with the signal's status.
TEST_F(ProgramControl, AStopSignalEndsARunBlockedOpeningAnOutput) {
    fs::path pack = miniPack(work / "pack");
    fs::path fifo = work / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const char* option : {"--trace", "--timing", "--audio-out"}) {
        SCOPED_TRACE(option);
        e2e::Options o = options(pack, "wait 100\n");
        o.trace.clear();
        o.extra = {option, fifo.string()};
        bool ended = false;
        o.whileRunning = [&](pid_t pid) {
            EXPECT_TRUE(blocks(pid, 10000));
            ::kill(pid, SIGTERM);
            ended = exitsWithin(pid, 3000);
            if (!ended) ::kill(pid, SIGKILL);
        };
        e2e::Run r = e2e::runHeadless(o);
        EXPECT_TRUE(ended) << "still blocked 3 s after SIGTERM";
        EXPECT_EQ(r.status, rt::kExitSignalBase + SIGTERM) << r.output;
    }
}

// What the program prints on its own: nothing on a plain start but what the
// user needs, debug lines only when asked for, and messages that say what to do.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "Program.h"
#include "sdl/ExitStatus.h"

namespace fs = std::filesystem;

namespace {

class QuietRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(e2e::programPath())) << "build the tiravel program first"; }
    void TearDown() override {
        if (HasFailure()) work.keep();
    }
    e2e::ScratchDir work{"quiet"};
};

}  // namespace

// A window on the book, closed once its first frame is drawn: the sound
// library's probing (no sound card here), SDL's log (no XDG_RUNTIME_DIR) and
// the app's debug lines stay off stderr unless --debug or TIRAVEL_DEBUG asks.
TEST_F(QuietRun, APlainWindowRunPrintsNothingAndDebugIsAskedFor) {
    if (!e2e::programAndPackBuilt()) GTEST_SKIP() << "the content pack is not built";
    const char* asan = std::getenv("ASAN_OPTIONS");
    struct Case {
        const char* what;
        std::vector<std::string> extra;
        e2e::Env env;
        bool debug;
    } cases[] = {
        {"plain", {}, {}, false},
        {"--debug", {"--debug"}, {}, true},
        {"TIRAVEL_DEBUG=1", {}, {{"TIRAVEL_DEBUG", "1"}}, true},
        {"TIRAVEL_DEBUG=0", {}, {{"TIRAVEL_DEBUG", "0"}}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Options o = e2e::scriptedRun(work, e2e::packPath(), "");
        o.headless = false;
        o.shots.clear();
        o.extra = c.extra;
        // The GL driver of SDL's offscreen video keeps memory it never frees.
        o.env = {{"SDL_VIDEODRIVER", "offscreen"}, {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}};
        o.env.insert(o.env.end(), c.env.begin(), c.env.end());
        o.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER", "XDG_RUNTIME_DIR"};
        if (c.env.empty()) o.unset.push_back("TIRAVEL_DEBUG");
        fs::remove(o.trace);
        bool drawn = false;
        o.whileRunning = [&](pid_t pid) {
            drawn = e2e::appears(o.trace, "first frame drawn", 20000);
            ::kill(pid, SIGTERM);
            if (!e2e::exitsWithin(pid, 3000)) ::kill(pid, SIGKILL);
        };
        e2e::Run r = e2e::runHeadless(o);
        EXPECT_TRUE(drawn) << r.output;
        EXPECT_EQ(r.status, 0) << r.output;
        if (c.debug) EXPECT_NE(r.output.find("debug: "), std::string::npos) << r.output;
        else EXPECT_EQ(r.output, "");
    }
}

TEST_F(QuietRun, AMissingPackSaysHowToBuildOne) {
    fs::create_directories(work / "empty");
    e2e::Options o = e2e::scriptedRun(work, work / "empty", "wait 10\n");
    e2e::Run r = e2e::runHeadless(o);
    EXPECT_EQ(r.status, rt::kExitBadContent) << r.output;
    EXPECT_NE(r.output.find("no content pack in " + (work / "empty").string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("cmake --build build"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("content/build.py --out"), std::string::npos) << r.output;
}

// Every flush of an unwritable store fails; the user is told once.
TEST_F(QuietRun, ASettingThatCannotBeStoredIsSaidOnce) {
    if (!e2e::programAndPackBuilt()) GTEST_SKIP() << "the content pack is not built";
    // Urdu, then Hindi, then Urdu again: three writes of the language, after the launch count.
    e2e::Options o = e2e::scriptedRun(work, e2e::packPath(),
                                      "wait 300\ntap 545 1125\nwait 100\ntap 205 1125\nwait 100\ntap 545 1125\n"
                                      "wait 100\n");
    e2e::writeFile(work / "file", "");
    o.store = work / "file" / "store";
    e2e::Run r = e2e::runHeadless(o);
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string said = "cannot write the store file";
    size_t first = r.output.find(said);
    ASSERT_NE(first, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(said, first + 1), std::string::npos) << r.output;
    EXPECT_NE(r.trace.find("not stored"), std::string::npos) << r.trace;
}

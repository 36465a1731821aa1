// End to end: the real program, headless, over the built content pack, driven
// through the start screen, the language choice, the book's pages by buttons
// and swipes, and back; then a restart that must remember the language.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"

namespace fs = std::filesystem;
using e2e::readFile;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Each expected piece must appear in a later line than the one before it.
::testing::AssertionResult inOrder(const std::vector<std::string>& trace, const std::vector<std::string>& want) {
    size_t at = 0;
    for (auto& w : want) {
        while (at < trace.size() && trace[at].find(w) == std::string::npos) ++at;
        if (at == trace.size()) return ::testing::AssertionFailure() << "missing (in order): " << w;
        ++at;
    }
    return ::testing::AssertionSuccess();
}

class ShellTour : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::programAndPackBuilt()) GTEST_SKIP() << "program or content pack not built";
    }
    // Runs one headless session over the same store, shots and share folders.
    e2e::Run run(const fs::path& script, const std::string& tag) {
        e2e::Options o;
        o.script = script;
        o.trace = work / (tag + ".trace");
        o.shots = work / "shots";
        o.store = work / "store";
        o.share = work / "share";
        return e2e::runHeadless(o);
    }
    e2e::ScratchDir work{"shell-tour"};
};

TEST_F(ShellTour, StartScreenToTheBookAndBackAndTheLanguageSurvivesARestart) {
    fs::path tour = fs::path(TIRAVEL_SOURCE_DIR) / "tests/scripts/shell_tour.script";
    e2e::Run tourRun = run(tour, "tour");
    ASSERT_EQ(tourRun.status, 0) << tourRun.output;
    auto trace = lines(tourRun.trace);
    EXPECT_TRUE(inOrder(trace, {
                                   "frame root 2 play",               // the start screen
                                   "input tap 205 1125",              // Hindi
                                   "store write tiravel_free1.json",  // written at once
                                   "frame root 12 main (goto)",       // play
                                   "frame root.btnNext ",             // a label clip made now...
                                   "input tap 67 1260",               // next
                                   "frame root.mcCon 2 _1 (goto)",
                                   "input tap 67 1260",  // next
                                   "frame root.mcCon 3 _1_2 (goto)",
                                   "input drag 200 700 450 710 200",  // swipe right: forward
                                   "frame root.mcCon 4 (goto)",
                                   "input drag 450 700 200 705 200",  // swipe left: back
                                   "frame root.mcCon 3 _1_2 (goto)",
                                   "input tap 683 1260",  // prev
                                   "frame root.mcCon 2 _1 (goto)",
                                   "input tap 560 1260",  // back: page 1
                                   "frame root.mcCon 1 (goto)",
                                   "input tap 560 1260",  // back: the start screen
                                   "frame root 2 play (goto)",
                               }));
    for (auto& l : trace)
        if (l.find("frame root.btnNext ") != std::string::npos) {
            EXPECT_NE(l.find(" hi"), std::string::npos) << l;
        }
    EXPECT_NE(readFile(work / "store/tiravel_free1.json").find("\"lang\":\"hi\""), std::string::npos);
    for (auto* shot : {"start.png", "main-p1.png", "main-p3.png", "start-again.png"})
        EXPECT_GT(fs::file_size(work / "shots" / shot), 1000u) << shot;
    EXPECT_NE(readFile(work / "shots/start.png"), readFile(work / "shots/main-p1.png"));
    EXPECT_NE(readFile(work / "shots/main-p1.png"), readFile(work / "shots/main-p3.png"));

    // A restart over the same store shows Hindi on the start screen at once.
    fs::path again = work / "again.txt";
    e2e::writeFile(again, "wait 100\nshot restart.png\n");
    e2e::Run againRun = run(again, "again");
    ASSERT_EQ(againRun.status, 0) << againRun.output;
    auto trace2 = lines(againRun.trace);
    EXPECT_TRUE(inOrder(trace2, {"frame root 2 play", "frame root.tiravelheading2 ", "end of script"}));
    bool hindi = false;
    for (auto& l : trace2)
        if (l.find("frame root.tiravelheading2 ") != std::string::npos) hindi = l.find(" hi") != std::string::npos;
    EXPECT_TRUE(hindi);
}

}  // namespace

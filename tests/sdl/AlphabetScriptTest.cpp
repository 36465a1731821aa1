// End to end: the real program, headless, on the built book, driven by
// tests/scripts/alphabet_letters.script; its trace must show the tapped letters
// sounding, repeating, and the pointer going on in silence after the pause.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Program.h"

namespace {

struct Phase {
    std::string input;               // the script line that began it
    std::vector<std::string> lines;  // trace lines up to the next input
    size_t count(const std::string& part) const {
        size_t n = 0;
        for (auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

std::vector<Phase> phases(const std::string& trace) {
    std::vector<Phase> out(1);
    std::istringstream in(trace);
    for (std::string l; std::getline(in, l);) {
        auto at = l.find("input ");
        if (at != std::string::npos && l.find("input wait") == std::string::npos) {
            out.push_back({l.substr(at + 6), {}});
            continue;
        }
        out.back().lines.push_back(l);
    }
    return out;
}

}  // namespace

TEST(AlphabetScript, TappedLettersSoundRepeatAndStopAtPause) {
    ASSERT_TRUE(std::filesystem::exists(e2e::programPath())) << e2e::programPath() << " is not built";
    ASSERT_TRUE(std::filesystem::exists(e2e::packPath() / "book.json")) << "the content pack is not built";
    e2e::ScratchDir dir("alphabet-e2e");
    e2e::Options o;
    o.script = std::filesystem::path(TIRAVEL_SOURCE_DIR) / "tests/scripts/alphabet_letters.script";
    o.trace = dir / "trace.txt";
    o.shots = dir.path();
    o.store = dir / "store";
    e2e::Run r = e2e::runHeadless(o);
    ASSERT_EQ(r.status, 0) << r.output;

    auto ph = phases(r.trace);
    // 0: start-up, 1: play, 2: chapter 1, 3: letter 5, 4: letter 1, 5: pause
    ASSERT_EQ(ph.size(), 6u);
    EXPECT_GE(ph[2].count("frame root.mcCon 2 _1 (goto)"), 1u) << "chapter 1 opens the alphabet page";
    EXPECT_GE(ph[2].count("sound play mufradaat"), 1u);

    const Phase& five = ph[3];
    EXPECT_EQ(five.input, "tap 118 305");
    EXPECT_EQ(five.count("frame root.mcCon.mcSound1 481 _5 (goto)"), 2u) << "started, then replayed once";
    EXPECT_EQ(five.count("sound play mcAlifSnd_5"), 2u);
    EXPECT_EQ(five.count("frame root.mcCon.clip.mcIndicator 481 _5 (goto)"), 2u) << "the pointer with it";
    EXPECT_EQ(five.count("sound stop mufradaat"), 1u) << "the tap cut the heading";

    const Phase& alif = ph[4];
    EXPECT_EQ(alif.count("sound play mcAlifSnd_1"), 2u);
    EXPECT_EQ(alif.count("sound play mcAlifSnd_5"), 0u) << "the new tap replaced letter 5";

    const Phase& paused = ph[5];
    EXPECT_EQ(paused.count("frame root.mcCon.mcSound1 1 (goto)"), 1u) << "the pause rewinds the voice";
    EXPECT_EQ(paused.count("sound play"), 0u) << "silent after the pause";
    EXPECT_EQ(paused.count("frame root.mcCon.clip.mcIndicator 2 _1 (goto)"), 1u)
        << "the pointer keeps replaying its segment";
}

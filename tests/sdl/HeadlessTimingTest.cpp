// The headless driver's timing file over the built book: one line per tick
// with the virtual clock, the tick's and the drawing's wall time, and the page.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Program.h"

TEST(HeadlessTiming, OneLinePerTickWithClockTimesAndPage) {
    if (!e2e::programAndPackBuilt()) GTEST_SKIP() << "the program or the content pack is not built";
    e2e::ScratchDir work{"timing"};
    // The start screen, play (the chapter index, page 1), then the next button (page 2).
    e2e::writeFile(work / "run.script", "wait 200\ntap 375 750\nwait 300\ntap 67 1260\nwait 200\n");
    e2e::Options o;
    o.script = work / "run.script";
    o.trace = work / "trace.txt";
    o.store = work / "store";
    o.extra = {"--timing", (work / "timing.txt").string()};
    e2e::Run r = e2e::runHeadless(o);
    ASSERT_EQ(r.status, 0) << r.output;

    struct Line {
        double clock, tick, draw;
        int page;
    };
    std::vector<Line> lines;
    std::istringstream in(e2e::readFile(work / "timing.txt"));
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream f(text);
        Line l{};
        std::string rest;
        ASSERT_TRUE(f >> l.clock >> l.tick >> l.draw >> l.page) << text;
        EXPECT_FALSE(f >> rest) << "more than four fields: " << text;
        lines.push_back(l);
    }
    // As many lines as the script's ticks, which the trace counts at its end.
    auto at = r.trace.find("end of script (");
    ASSERT_NE(at, std::string::npos) << r.trace;
    EXPECT_EQ(lines.size(), std::stoul(r.trace.substr(at + 15)));

    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().page, 0);  // the start screen holds no book
    EXPECT_EQ(lines.back().page, 2);
    bool sawIndex = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        sawIndex = sawIndex || lines[i].page == 1;
        EXPECT_GE(lines[i].draw, 0);
        EXPECT_GE(lines[i].tick, lines[i].draw) << "line " << i;
        if (i > 0) {
            EXPECT_GT(lines[i].clock, lines[i - 1].clock) << "line " << i;
        }
    }
    EXPECT_TRUE(sawIndex);
    // 200 + 300 + 200 ms of waiting and two taps, each a tick of its own.
    EXPECT_NEAR(lines.back().clock, 700 + 2000.0 / 24, 1000.0 / 24);
}

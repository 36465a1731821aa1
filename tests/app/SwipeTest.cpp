// Swipes over the whole canvas, and the touch tool that reports them.
#include "ShellFixture.h"

namespace shellfx {
namespace {

using Swipe = ShellTest;

// A swipe turns the page when its horizontal travel is over 100 and larger than its vertical
// travel; right goes forward, left goes back. The two fractional rows show that each coordinate
// loses its fraction before the subtraction: 10.7 to 111.2 becomes 111 - 10 = 101 and turns,
// though the real distance is 100.5, while 10 to 110.9 becomes 110 - 10 = 100 and stays.
TEST_F(Swipe, ThresholdTable) {
    struct Case {
        const char* name;
        int page;
        double x0, y0, x1, y1;
        int expect;
    } cases[] = {
        {"101 right, 30 down: forward", 5, 100, 1000, 201, 1030, 6},
        {"exactly 100 right: nothing", 5, 100, 1000, 200, 1000, 5},
        {"120 right, 120 down: a tie is vertical", 5, 100, 900, 220, 1020, 5},
        {"150 left, 20 up on page 1: nothing", 1, 400, 1000, 250, 980, 1},
        {"150 left, 20 up on page 2: page 1", 2, 400, 1000, 250, 980, 1},
        {"10.7 to 111.2 counts as 101: forward", 5, 10.7, 1000, 111.2, 1000, 6},
        {"100.9 travel counts as 100: nothing", 5, 10, 1000, 110.9, 1000, 5},
        {"mostly vertical long drag: nothing", 5, 300, 400, 420, 1000, 5},
        {"starting on a toolbar button still turns", 5, kPage.x + 10, kPage.y + 10, kPage.x + 150, kPage.y + 5, 6},
    };
    launch();
    enterMain();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        showPage(c.page);
        swipe(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(page(), c.expect);
        // Rows that stay put are held to this as well, so a rejected swipe must leave the label in
        // step with the unchanged page.
        EXPECT_EQ(pageText(), Tiravel::getPageNumber(c.expect, pager()->totalFrames()));
        // Every release clears the swipe.
        EXPECT_FALSE(doc()->_objTouchOrigin);
        EXPECT_EQ(doc()->_strTouchDirection, "");
    }
}

TEST_F(Swipe, NothingOnTheStartScreenOrWithoutAPress) {
    launch();
    rt().advance(50);
    swipe(100, 1000, 400, 1000);
    EXPECT_EQ(root()->currentFrame(), 2);

    enterMain();
    showPage(5);
    rt().pointerUp(400, 1000);  // a release with no press before it
    rt().tick();
    EXPECT_EQ(page(), 5);
    // A release after the swipe's own release finds no origin either.
    rt().pointerDown(100, 1000);
    // The press and the first release travel 200 to the right and turn page 5 to 6. Had the origin
    // survived that release, the second one would measure 400 and reach page 7.
    rt().pointerUp(300, 1000);
    rt().pointerUp(500, 1000);
    rt().tick();
    EXPECT_EQ(page(), 6);
}

// The press and the release of one gesture carry the same z: 1 for the first pair, 2 for the
// second.
TEST_F(Swipe, TouchToolReportsEveryPointerEventWithThePressCounter) {
    launch();
    auto tool = doc()->_touchTool;
    ASSERT_TRUE(tool);
    struct Seen {
        std::string type;
        double x, y;
        int z;
        bool bubbles;
    };
    std::vector<Seen> seen;
    for (auto* type : {&TouchToolEvent::TOUCH_DOWN, &TouchToolEvent::TOUCH_MOVE, &TouchToolEvent::TOUCH_UP})
        tool->addEventListener(*type, rt::ListenerKey{&seen, *type}, [&](rt::Event& e) {
            auto& te = dynamic_cast<TouchToolEvent&>(e);
            seen.push_back({te.type, te.params.x, te.params.y, te.params.z, te.bubbles});
        });
    rt().pointerDown(10.5, 20);
    rt().pointerMove(11, 21);
    rt().pointerUp(12, 22);
    rt().pointerDown(700, 1300);  // outside every object: the canvas itself
    rt().pointerUp(700, 1300);
    rt().tick();
    // Two presses, one move and two releases make five. The check is fatal because the lines below
    // index up to seen[4]. The types are compared as literal strings, which do not resemble the
    // names of their constants.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].type, "loadFailure");
    EXPECT_EQ(seen[1].type, "loadComplete");
    EXPECT_EQ(seen[2].type, "downloadComplete");
    EXPECT_DOUBLE_EQ(seen[0].x, 10.5);
    EXPECT_DOUBLE_EQ(seen[2].y, 22);
    EXPECT_EQ(seen[0].z, 1);
    EXPECT_EQ(seen[2].z, 1);
    EXPECT_EQ(seen[3].z, 2);
    EXPECT_EQ(seen[4].z, 2);
    for (auto& s : seen) EXPECT_FALSE(s.bubbles);

    TouchToolEvent e(TouchToolEvent::TOUCH_UP, {1.5, 2.5, 7});
    auto copy = e.clone();
    auto* typed = dynamic_cast<TouchToolEvent*>(copy.get());
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->type, TouchToolEvent::TOUCH_UP);
    EXPECT_DOUBLE_EQ(typed->params.y, 2.5);
    EXPECT_EQ(typed->params.z, 7);
    EXPECT_FALSE(typed->bubbles || typed->cancelable);
}

}  // namespace
}  // namespace shellfx

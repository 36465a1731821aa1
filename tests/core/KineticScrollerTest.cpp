/*
 * Feeds KineticScroller finger positions and time steps and checks the y it gives the content. A
 * press goes from Holding to Dragging once the finger has moved far enough; the release then leads
 * to Flinging, Returning or straight to Idle. Apart from the last test, which lets the runtime's
 * clock drive the scroller, time passes only through update(), in milliseconds. The expected
 * numbers rest on a window 1334 units high and a hold distance of 10: a page of 3000 can scroll
 * 3000 - 1334 = 1666 units.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "Fixture.h"
#include "core/KineticScroller.h"

using rt::KineticScroller;
using rt::ScrollerOptions;
using Phase = rt::KineticScroller::Phase;

namespace {

// Milliseconds per tick at 24 ticks a second, about 41.67.
constexpr double kTick = 1000.0 / 24;

// A page of the given height, standing at (0, y) in a parent at the origin.
struct Page {
    // The page owns both containers, and the scroller is given only a raw pointer to the content,
    // so destroying a Page is how a test drops the content.
    explicit Page(double height, double y = 0) {
        content = std::make_shared<rt::Container>();
        auto art = std::make_shared<rt::Shape>();
        rt::ShapeItem it;
        it.w = 750;
        it.h = height;
        it.fill = 0xFF000000;
        art->items = {it};
        content->addChild(art);
        content->y = y;
        parent->addChild(content);
    }
    std::shared_ptr<rt::Container> parent = std::make_shared<rt::Container>();
    std::shared_ptr<rt::Container> content;
};

// Presses at `from`, moves in `steps` equal steps to `to`, one tick apart, and
// releases there.
void swipe(KineticScroller& s, double from, double to, int steps = 6) {
    s.touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        // Time passes before each move, so the moves are spaced one tick apart and give the fling
        // a speed. From 900 to 600 in 6 steps the finger is seen at 850, 800 and so on down to
        // 600.
        s.update(kTick);
        s.touchMove(from + (to - from) * i / steps);
    }
    s.touchUp(to);
}

// Ticks until the scroller comes to rest (or a limit); returns the ticks run.
int settle(KineticScroller& s, int limit = 24 * 20) {
    // The default limit is 24 * 20 = 480 ticks, 20 seconds of scroller time. A result equal to the
    // limit can mean that it never came to rest.
    int n = 0;
    while (s.phase() != Phase::Idle && n < limit) {
        s.update(kTick);
        ++n;
    }
    return n;
}

}  // namespace

// Exactly 10 units still count as Holding; 11 start the drag. Without stickToFinger the held 10
// units are lost, so 40 units of travel move the content by 30. With it the content catches up
// with the finger and moves the full 40.
TEST(KineticScroller, ThePressIsHeldUntilTheFingerPassesTheHoldDistance) {
    struct Case {
        bool stickToFinger;
        double travel;  // upwards, stage units
        Phase phase;
        double y;
    };
    const Case cases[] = {
        {false, 5, Phase::Holding, 0},     {false, 10, Phase::Holding, 0}, {false, 11, Phase::Dragging, -1},
        {false, 40, Phase::Dragging, -30}, {true, 10, Phase::Holding, 0},  {true, 11, Phase::Dragging, -11},
        {true, 40, Phase::Dragging, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stickToFinger) + " " + std::to_string(c.travel));
        Page page(3000);
        KineticScroller s;
        ScrollerOptions o;
        o.stickToFinger = c.stickToFinger;
        s.bind(page.content.get(), o);
        s.touchDown(600);
        s.touchMove(600 - c.travel);
        EXPECT_EQ(s.phase(), c.phase);
        EXPECT_DOUBLE_EQ(page.content->y, c.y);
        // Once dragging, the content follows the finger unit for unit.
        s.touchMove(600 - c.travel - 100);
        // Rows that were still Holding start their drag with this second move, and there the held
        // distance may come off, so the plain shift of 100 is checked only for rows already
        // Dragging.
        if (c.phase == Phase::Dragging) {
            EXPECT_DOUBLE_EQ(page.content->y, c.y - 100);
        }
    }
}

TEST(KineticScroller, AReleaseWithinTheHoldDistanceMovesNothing) {
    Page page(3000);
    KineticScroller s;
    s.bind(page.content.get(), {});
    s.touchDown(600);
    s.update(kTick);
    // 8 units of travel, below the hold distance, so the release has no drag to turn into a fling.
    s.touchMove(592);
    s.touchUp(592);
    EXPECT_EQ(s.phase(), Phase::Idle);
    settle(s);
    EXPECT_EQ(page.content->y, 0);
}

TEST(KineticScroller, AFlingGoesOnAfterTheReleaseAndStopsInRange) {
    Page page(3000);
    KineticScroller s;
    s.bind(page.content.get(), {});
    swipe(s, 900, 600);  // 300 units up in 6 ticks
    double atRelease = page.content->y;
    // 300 units of finger travel less the 10 held ones.
    EXPECT_DOUBLE_EQ(atRelease, -290);
    ASSERT_EQ(s.phase(), Phase::Flinging);

    s.update(kTick);
    EXPECT_LT(page.content->y, atRelease) << "it keeps moving the way the finger went";
    int ticks = settle(s);
    EXPECT_EQ(s.phase(), Phase::Idle);
    EXPECT_LT(ticks, 24 * 5);
    double rest = page.content->y;
    EXPECT_LT(rest, atRelease - 100);
    EXPECT_GE(rest, s.minY());
    EXPECT_LE(rest, s.maxY());
    // One more tick at rest must not move the content.
    s.update(kTick);
    EXPECT_EQ(page.content->y, rest);
}

TEST(KineticScroller, AFlingPastTheBottomEasesBackToTheEnd) {
    Page page(1334 + 200);  // 200 units of scroll
    KineticScroller s;
    s.bind(page.content.get(), {});
    // 210 units of travel less the 10 held ones put the content at -200, exactly its end, so
    // whatever speed is left carries it past.
    swipe(s, 1000, 790, 3);
    ASSERT_EQ(s.phase(), Phase::Flinging);
    double lowest = page.content->y;
    // Stepped here rather than with settle(), because the furthest point is reached in between and
    // would be lost.
    while (s.phase() != Phase::Idle) {
        s.update(kTick);
        lowest = std::min(lowest, page.content->y);
    }
    EXPECT_LT(lowest, -200) << "it ran past the end before coming back";
    EXPECT_DOUBLE_EQ(page.content->y, -200);
    EXPECT_DOUBLE_EQ(s.scrollPercent(), 100);
}

TEST(KineticScroller, DraggingPastTheTopStretchesAndReturnsToZero) {
    Page page(3000);
    KineticScroller s;
    ScrollerOptions o;
    // In seconds, whereas update() takes milliseconds. The three updates below add up to 150 + 349
    // + 1 = 500, so the content is still off its place 1 ms before the end and exactly on it at
    // the end.
    o.easeDuration = 0.5;
    s.bind(page.content.get(), o);
    s.touchDown(300);
    s.touchMove(510);  // 200 units past the hold distance, all of it past the top
    EXPECT_DOUBLE_EQ(page.content->y, 100) << "the rubber band halves the travel";
    s.touchUp(510);
    ASSERT_EQ(s.phase(), Phase::Returning);

    s.update(150);
    EXPECT_GT(page.content->y, 0);
    EXPECT_LT(page.content->y, 20) << "an exponential ease-out covers most of the way early";
    s.update(349);
    EXPECT_GT(page.content->y, 0);
    s.update(1);
    EXPECT_EQ(page.content->y, 0);
    EXPECT_EQ(s.phase(), Phase::Idle);
}

TEST(KineticScroller, GrabbingWhileItReturnsContinuesFromWhereItStands) {
    Page page(3000);
    KineticScroller s;
    s.bind(page.content.get(), {});
    s.touchDown(300);
    s.touchMove(510);
    s.touchUp(510);
    s.update(50);
    double shown = page.content->y;
    // The rest of the test needs the content to be still stretched past the top when it is
    // grabbed.
    ASSERT_GT(shown, 0);
    s.touchDown(500);
    EXPECT_EQ(page.content->y, shown) << "the press alone does not jump";
    // 11 units up less the 10 held ones leave 1, and the rubber band halves it to 0.5. The
    // position is compared with a tolerance because the stretch goes through floating-point
    // arithmetic.
    s.touchMove(489);  // just past the hold distance, upwards
    EXPECT_NEAR(page.content->y, shown - 0.5, 1e-9) << "still on the rubber band";
}

TEST(KineticScroller, PercentMapsTheRangeFromTopToBottom) {
    Page page(2334, 40);  // 1000 units of scroll, standing at y = 40
    KineticScroller s;
    ScrollerOptions o;
    // Applied by bind() itself: the content stands at its end before any call to
    // setScrollPercent().
    o.scrollPercent = 100;
    s.bind(page.content.get(), o);
    // The y at bind time becomes the top of the range, and the bottom lies 2334 - 1334 = 1000
    // below it. So 25 % is 40 - 250 = -210, and percentages outside 0 to 100 are clamped.
    EXPECT_DOUBLE_EQ(s.maxY(), 40);
    EXPECT_DOUBLE_EQ(s.minY(), -960);
    EXPECT_DOUBLE_EQ(page.content->y, -960);
    EXPECT_DOUBLE_EQ(s.scrollPercent(), 100);

    const std::pair<double, double> table[] = {{0, 40}, {25, -210}, {50, -460}, {100, -960}, {-5, 40}, {250, -960}};
    for (auto [percent, y] : table) {
        s.setScrollPercent(percent);
        EXPECT_DOUBLE_EQ(page.content->y, y) << percent;
        EXPECT_DOUBLE_EQ(s.scrollPercent(), std::clamp(percent, 0.0, 100.0));
    }
    page.content->y = 300;  // moved past the top by someone else
    EXPECT_EQ(s.scrollPercent(), 0);
}

// 800 units fit into the window, so there is no range at all. Neither direction may move the
// content, not even by the rubber band, and the percentage stays 0 whatever is set.
TEST(KineticScroller, ContentShorterThanTheWindowNeverMoves) {
    Page page(800, 25);
    KineticScroller s;
    s.bind(page.content.get(), {});
    for (auto [from, to] : {std::pair{1000.0, 400.0}, std::pair{400.0, 1000.0}}) {
        s.touchDown(from);
        s.update(kTick);
        s.touchMove(to);
        EXPECT_EQ(page.content->y, 25);
        s.touchUp(to);
        settle(s);
        EXPECT_EQ(page.content->y, 25);
    }
    s.setScrollPercent(60);
    EXPECT_EQ(page.content->y, 25);
    EXPECT_EQ(s.scrollPercent(), 0);
}

TEST(KineticScroller, ADroppedContentIsLeftAloneAndNothingBreaks) {
    // Declared outside the block so that it outlives the page, which goes away in the middle of a
    // fling.
    KineticScroller s;
    {
        Page page(3000);
        s.bind(page.content.get(), {});
        swipe(s, 900, 600);
        ASSERT_EQ(s.phase(), Phase::Flinging);
    }
    // The first update after the loss notices it, gives up the fling and goes to Idle. From then
    // on touches and percentages have no effect.
    s.update(kTick);
    EXPECT_EQ(s.phase(), Phase::Idle);
    EXPECT_EQ(s.content(), nullptr);
    s.touchDown(500);
    s.touchMove(100);
    s.touchUp(100);
    s.setScrollPercent(50);
    EXPECT_EQ(s.scrollPercent(), 0);
    EXPECT_EQ(s.phase(), Phase::Idle);
}

TEST(KineticScroller, RebindingPointsAtTheNewContentAndTheSameOneKeepsItsRange) {
    Page first(3000), second(3000, 10);
    KineticScroller s;
    s.bind(first.content.get(), {});
    s.setScrollPercent(50);
    s.bind(second.content.get(), {});
    swipe(s, 900, 600);
    settle(s);
    EXPECT_LT(second.content->y, 10);
    // Half of the 1666 units of scroll. The swipe after the second bind() must not reach this page
    // any more.
    EXPECT_EQ(first.content->y, -833) << "the old content stays where it was left";

    // The top stays at 10 although the content now stands higher up. Taking the present y as the
    // new top would make the range creep with every rebind.
    s.bind(second.content.get(), {});  // the same clip again, now scrolled
    EXPECT_EQ(s.maxY(), 10);
    EXPECT_EQ(second.content->y, 10) << "position 0 % is its top";
}

TEST(KineticScroller, RunsOnTheRuntimeTickers) {
    fixture::PackBuilder b;
    b.clip("Root");
    fixture::TestRuntime t(b.pack);
    auto& r = t.start();
    Page page(3000);
    r.stage().addChild(page.parent);
    {
        KineticScroller s;
        s.bind(page.content.get(), {});
        s.touchDown(900);
        for (int i = 1; i <= 6; ++i) {
            // No call to update() here: binding is enough for the runtime's clock to move the
            // scroller along.
            r.advance(kTick);
            s.touchMove(900 - 50 * i);
        }
        s.touchUp(600);
        // 100 ms after the release the fling is still under way and past the -290 of the drag; the
        // 5000 ms below are enough for it to end.
        r.advance(100);
        EXPECT_EQ(s.phase(), Phase::Flinging);
        EXPECT_LT(page.content->y, -290);
        r.advance(5000);
        EXPECT_EQ(s.phase(), Phase::Idle);
        EXPECT_GE(page.content->y, s.minY());
    }
    double rest = page.content->y;
    r.advance(1000);  // the scroller is gone; its ticker with it
    EXPECT_EQ(page.content->y, rest);
}

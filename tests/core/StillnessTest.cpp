// When a tick would change nothing, and passing over the time it would take.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "core/Tween.h"

using fixture::PackBuilder;
using fixture::TestRuntime;

TEST(Stillness, MovingClipsTickersAndInputKeepTheRuntimeGoing) {
    PackBuilder b;
    b.clip("Root", 3);
    b.clip("Single", 1);
    // Placed over all three root frames, so the one-frame child is present wherever the root is
    // stopped and takes part in the answer.
    PackBuilder::place(b.pack.symbols["Root"], "Single", "one", 1, 3);
    TestRuntime t(b.pack);
    auto& r = t.start();
    EXPECT_FALSE(r.still()) << "the root plays through its frames";
    r.root()->stop();
    EXPECT_TRUE(r.still()) << "a clip of one frame plays through nothing";

    int id = r.addTicker([](double) {});
    EXPECT_FALSE(r.still()) << "a ticker that does not say counts as busy";
    r.removeTicker(id);
    bool busy = false;
    // The third argument is a busy test. It holds `busy` by reference, so flipping the flag
    // changes what still() answers without registering again.
    r.addTicker([](double) {}, {}, [&] { return busy; });
    EXPECT_TRUE(r.still());
    busy = true;
    EXPECT_FALSE(r.still());
    busy = false;

    auto tw = rt::Tween::alpha(*r.root(), 0, 1, 0.1, rt::Ease::Linear);
    EXPECT_FALSE(r.still());
    r.advance(200);
    EXPECT_TRUE(tw->finished());
    EXPECT_TRUE(r.still()) << "a finished tween goes";

    r.pointerDown(1, 1);
    EXPECT_FALSE(r.still()) << "queued input";
    r.tick();
    EXPECT_TRUE(r.still());
}

TEST(Stillness, SkippedTimeRunsNoTickAndTheNextTickComesAtOnce) {
    PackBuilder b;
    b.clip("Root", 1);
    TestRuntime t(b.pack);
    auto& r = t.start();
    r.advance(100);
    EXPECT_FALSE(r.nextTimerDue());
    auto life = std::make_shared<char>();
    r.setTimeout(
        5000, [] {}, life);
    bool fired = false;
    r.setTimeout(3000, [&] { fired = true; });
    life.reset();
    ASSERT_TRUE(r.nextTimerDue());
    EXPECT_DOUBLE_EQ(*r.nextTimerDue(), r.now() + 3000) << "the dead timer's guard is passed over";

    auto ticks = r.tickCount();
    double before = r.now();
    // Ends 10 ms short of the 3000 ms timer, so the tick due at the end of the skip is too early
    // for it, and the one a frame interval later (about 42 ms at 24 frames a second) fires it.
    r.skip(2990);
    EXPECT_EQ(r.tickCount(), ticks);
    EXPECT_DOUBLE_EQ(r.now(), before + 2990);
    r.advance(0);
    EXPECT_EQ(r.tickCount(), ticks + 1) << "a tick falls due at the end of the skip";
    EXPECT_FALSE(fired);
    r.advance(r.frameIntervalMs());
    EXPECT_TRUE(fired) << "the timer fires at the first tick after its time";
    // Only about 3030 ms have passed since the timers were set, so the 5000 ms one has not come
    // due; the answer is empty because its guard is dead.
    EXPECT_FALSE(r.nextTimerDue());
}

/*
 * Checks the easing curves as plain functions, then the alpha tweens that run on them. The curve
 * tests compare rt::ease with exact ends, hand-worked values and bounds. The tween tests fade a
 * container while stepping the runtime's clock, and watch its alpha, the completion callback and
 * the tween's own state. A tween started while a runtime exists is kept alive and moved by its
 * ticks, so the caller may drop the returned pointer; with no runtime it finishes inside the call
 * that makes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Fixture.h"
#include "core/Tween.h"

using rt::Ease;
using rt::Tween;

namespace {

fixture::PackBuilder onePack() {
    fixture::PackBuilder b;
    b.clip("Root");
    return b;
}

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : {Ease::Linear, Ease::ElasticIn, Ease::ExponentialOut}) {
        SCOPED_TRACE(int(e));
        EXPECT_EQ(rt::ease(e, 0), 0);
        // Exact equality needs the ends handled apart from the formula: 1 - 2^(-10 t) gives 1 -
        // 1/1024 at t = 1, which would leave a fade just short of its end value.
        EXPECT_EQ(rt::ease(e, 1), 1);
        EXPECT_EQ(rt::ease(e, -0.5), 0);
        EXPECT_EQ(rt::ease(e, 2), 1);
        // NaN fails every ordered comparison, so a plain range clamp can let it through; it has to
        // count as the start.
        EXPECT_EQ(rt::ease(e, std::nan("")), 0);
    }
    EXPECT_DOUBLE_EQ(rt::ease(Ease::Linear, 0.25), 0.25);
    // Exponential out covers most of the way early.
    EXPECT_GT(rt::ease(Ease::ExponentialOut, 0.3), 0.85);
    // The value is 1 - 2^-3 = 0.875, between the two bounds.
    EXPECT_LT(rt::ease(Ease::ExponentialOut, 0.3), 1);
}

// Values of the two curves at points where they are easy to work out by hand:
// exponential out is 1 - 2^(-10 t); elastic in is
// -2^(10 (t - 1)) sin((t - 1 - 0.075) 2 pi / 0.3).
TEST(Ease, CurvesFollowTheirEquations) {
    // Worked for elastic in at 0.9: the power is 2^-1, the angle is -0.175 * 2 pi / 0.3, or -210
    // degrees, with sine 0.5, and so the value is -0.25.
    struct Case {
        Ease e;
        double t, v;
    } cases[] = {
        {Ease::ExponentialOut, 0.1, 0.5},
        {Ease::ExponentialOut, 0.5, 1 - 1.0 / 32},
        {Ease::ExponentialOut, 0.9, 1 - 1.0 / 512},
        {Ease::ElasticIn, 0.1, 1.0 / 512},
        {Ease::ElasticIn, 0.5, -1.0 / 64},
        {Ease::ElasticIn, 0.75, std::sqrt(0.5) / 8},
        {Ease::ElasticIn, 0.9, -0.25},
        {Ease::ElasticIn, 0.95, std::sqrt(0.5) / 2},
    };
    for (auto& c : cases) EXPECT_NEAR(rt::ease(c.e, c.t), c.v, 1e-12) << int(c.e) << " at " << c.t;
    // Both run into 1 without a jump at the end.
    EXPECT_NEAR(rt::ease(Ease::ElasticIn, 0.9999), 1, 1e-2);
    // The formula is still about 0.00098 short of 1 here, hence a tolerance of 2e-3.
    EXPECT_NEAR(rt::ease(Ease::ExponentialOut, 0.9999), 1, 2e-3);
}

TEST(Ease, ElasticInSwingsBelowTheStartBeforeItEnds) {
    double lowest = 0, highest = 0;
    for (int i = 1; i < 1000; ++i) {
        double v = rt::ease(Ease::ElasticIn, i / 1000.0);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, -0.2);
    EXPECT_GT(highest, 0.3);
    EXPECT_NEAR(rt::ease(Ease::ElasticIn, 0.1), 0, 0.01) << "it hardly moves at first";
}

TEST(Tween, ElasticFadeRunsFromStartToExactlyTheEndAndCompletesOnce) {
    fixture::TestRuntime t(onePack().pack);
    auto& r = t.start();
    auto overlay = std::make_shared<rt::Container>();
    r.stage().addChild(overlay);
    int completions = 0;
    double alphaAtCompletion = -1;
    std::vector<double> seen;
    r.addTicker([&](double) { seen.push_back(overlay->alpha); });

    auto tw = Tween::alpha(*overlay, 0, 1, 0.5, Ease::ElasticIn, [&] {
        ++completions;
        // Records alpha from inside the callback, to show that the exact end value is set before
        // completion is reported.
        alphaAtCompletion = overlay->alpha;
    });
    EXPECT_EQ(overlay->alpha, 0) << "set at once to the start value";
    EXPECT_TRUE(tw->running());
    tw.reset();  // the tween keeps itself alive

    r.advance(1000);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(alphaAtCompletion, 1);
    EXPECT_EQ(overlay->alpha, 1);
    EXPECT_LT(*std::min_element(seen.begin(), seen.end()), 0) << "elastic in dips below the start";
    r.advance(1000);
    EXPECT_EQ(completions, 1);
}

TEST(Tween, FadeOutTakesTheGivenTime) {
    fixture::TestRuntime t(onePack().pack);
    auto& r = t.start();
    auto overlay = std::make_shared<rt::Container>();
    r.stage().addChild(overlay);
    double doneAt = -1;
    auto tw = Tween::alpha(*overlay, 1, 0, 0.5, Ease::Linear, [&] { doneAt = r.now(); });
    r.advance(250);
    // Half of the 500 ms has passed, but alpha moves only on ticks. It can lag by one frame of
    // about 42 ms, or 0.083 of the fade, which the 0.1 allows for.
    EXPECT_NEAR(overlay->alpha, 0.5, 0.1);
    EXPECT_FALSE(tw->finished());
    r.advance(300);
    EXPECT_TRUE(tw->finished());
    EXPECT_FALSE(tw->running());
    EXPECT_EQ(overlay->alpha, 0);
    // The tween ends on the first tick at or after 500 ms, so completion may come up to one frame
    // interval late but never early.
    EXPECT_GE(doneAt, 500);
    EXPECT_LT(doneAt, 500 + r.frameIntervalMs() + 1e-6);
}

TEST(Tween, StopFreezesTheValueAndSkipsCompletion) {
    fixture::TestRuntime t(onePack().pack);
    auto& r = t.start();
    auto overlay = std::make_shared<rt::Container>();
    bool completed = false;
    auto tw = Tween::alpha(*overlay, 0, 1, 0.5, Ease::Linear, [&] { completed = true; });
    r.advance(200);
    tw->stop();
    double held = overlay->alpha;
    r.advance(1000);
    EXPECT_EQ(overlay->alpha, held);
    EXPECT_FALSE(completed);
    // Stopped is not finished: a tween cut short reports neither.
    EXPECT_FALSE(tw->finished());
}

TEST(Tween, ADroppedTargetEndsTheTweenQuietly) {
    fixture::TestRuntime t(onePack().pack);
    auto& r = t.start();
    auto overlay = std::make_shared<rt::Container>();
    r.stage().addChild(overlay);
    bool completed = false;
    // Held weakly, so the test itself does not keep the tween alive and expired() shows whether
    // the runtime still does.
    std::weak_ptr<Tween> weak = Tween::alpha(*overlay, 0, 1, 0.5, Ease::ElasticIn, [&] { completed = true; });
    r.advance(100);
    r.stage().removeChild(overlay.get());
    // The stage and this pointer both own the container; it is destroyed only once both have let
    // go.
    overlay.reset();
    r.advance(1000);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(weak.expired()) << "the runtime let go of the tween with its target";
}

TEST(Tween, CompletionMayDropTheTargetAndStartAnotherTween) {
    fixture::TestRuntime t(onePack().pack);
    auto& r = t.start();
    auto overlay = std::make_shared<rt::Container>();
    r.stage().addChild(overlay);
    auto other = std::make_shared<rt::Container>();
    bool secondDone = false;
    // The callback destroys the tween's own target and adds a new tween in the middle of a tick.
    // The finished tween must not touch its target after calling back, and the runtime must cope
    // with additions while it runs its tickers.
    Tween::alpha(*overlay, 1, 0, 0.2, Ease::ElasticIn, [&] {
        r.stage().removeChild(overlay.get());
        overlay.reset();
        Tween::alpha(*other, 0, 1, 0.2, Ease::ExponentialOut, [&] { secondDone = true; });
    });
    r.advance(1000);
    EXPECT_FALSE(overlay);
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(other->alpha, 1);
}

TEST(Tween, ZeroDurationEndsOnTheNextTickAndWithoutARuntimeAtOnce) {
    // This half has to come before the TestRuntime below is made, since it relies on there being
    // no runtime to tick the tween.
    rt::Container lone;
    int done = 0;
    auto tw = Tween::alpha(lone, 0, 0.7, 0.5, Ease::ElasticIn, [&] { ++done; });
    EXPECT_TRUE(tw->finished());
    EXPECT_EQ(lone.alpha, 0.7);
    EXPECT_EQ(done, 1);

    fixture::TestRuntime t(onePack().pack);
    auto& r = t.start();
    auto o = std::make_shared<rt::Container>();
    auto tw2 = Tween::alpha(*o, 0, 1, 0, Ease::Linear, [&] { ++done; });
    EXPECT_EQ(o->alpha, 0);
    // The container was never put on the stage; the tween is ticked all the same. Even a zero
    // duration shows the start value until this tick.
    r.tick();
    EXPECT_EQ(o->alpha, 1);
    EXPECT_EQ(done, 2);
}

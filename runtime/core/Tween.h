#pragma once
// Tweens: a display object's alpha eased from one value to another over a
// time. A tween advances on the runtime's tickers (the elapsed time is passed
// in, never read from a clock), keeps itself alive until it ends, and ends
// quietly when its target is dropped.
//
// The easing curves are Penner's equations, written out in Tween.cpp; ease()
// pins them to exactly 0 and 1 at the ends (the exponential curve only comes
// within 2^-10 of 1 by itself).
#include <functional>
#include <memory>

#include "core/DisplayObject.h"

namespace rt {

enum class Ease { Linear, ElasticIn, ExponentialOut };

// The eased fraction at time fraction t (clamped to [0, 1]): 0 at t = 0 and
// exactly 1 at t = 1. ElasticIn swings below 0 before it ends.
double ease(Ease e, double t);

class Runtime;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    // Sets target.alpha to `from` now, then eases it to `to` over `seconds`,
    // ending on exactly `to` and then calling `onComplete` once. Alpha is not
    // clamped: an elastic ease takes it past its ends on the way. Without a
    // current runtime the tween ends at once.
    static std::shared_ptr<Tween> alpha(DisplayObject& target, double from, double to, double seconds, Ease ease,
                                        std::function<void()> onComplete = {});

    // Stops where it stands; onComplete is not called.
    void stop();
    // True once the tween has reached its end value (and called onComplete).
    bool finished() const { return finished_; }
    // True while it still advances.
    bool running() const { return tickerId_ != 0; }

    // Moves the tween on by `dtMs`; the ticker calls this.
    void update(double dtMs);

private:
    Tween() = default;
    void finish();
    void detach();

    DisplayObject* target_ = nullptr;
    std::weak_ptr<char> targetLife_;
    double from_ = 0, to_ = 0, durationMs_ = 0, elapsedMs_ = 0;
    Ease ease_ = Ease::Linear;
    std::function<void()> onComplete_;
    Runtime* runtime_ = nullptr;
    int tickerId_ = 0;
    bool finished_ = false;
};

}  // namespace rt

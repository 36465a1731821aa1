#include "core/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Runtime.h"

namespace rt {

namespace {

// Robert Penner's easing equations, from 0 to 1 over t in [0, 1].
// Exponential out: fast at first, settling on 1.
double exponentialOut(double t) { return 1 - std::exp2(-10 * t); }

// Elastic in, period 0.3 and amplitude 1: a growing swing around 0 that
// leaves for 1 at the end; it passes below 0 on the way.
double elasticIn(double t) {
    constexpr double period = 0.3;
    constexpr double shift = period / 4;  // puts the last swing's crest on t = 1
    const double u = t - 1;
    return -(std::exp2(10 * u) * std::sin((u - shift) * 2 * std::numbers::pi / period));
}

}  // namespace

double ease(Ease e, double t) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (e) {
    case Ease::Linear: return t;
    case Ease::ElasticIn: return elasticIn(t);
    case Ease::ExponentialOut: return exponentialOut(t);
    }
    return t;
}

std::shared_ptr<Tween> Tween::alpha(DisplayObject& target, double from, double to, double seconds, Ease ease,
                                    std::function<void()> onComplete) {
    std::shared_ptr<Tween> tw(new Tween());
    tw->target_ = &target;
    tw->targetLife_ = target.lifeToken();
    tw->from_ = from;
    tw->to_ = to;
    tw->durationMs_ = std::max(0.0, seconds * 1000.0);
    tw->ease_ = ease;
    tw->onComplete_ = std::move(onComplete);
    target.alpha = from;
    if (!Runtime::hasCurrent()) {
        tw->finish();
        return tw;
    }
    tw->runtime_ = &Runtime::current();
    // The closure owns the tween until the ticker goes; the guard ends it with
    // the target.
    tw->tickerId_ = tw->runtime_->addTicker([tw](double dt) { tw->update(dt); }, target.lifeToken());
    return tw;
}

void Tween::update(double dtMs) {
    if (finished_ || tickerId_ == 0) return;
    auto keep = shared_from_this();  // removing the ticker drops its hold on us
    if (targetLife_.expired()) {
        detach();
        return;
    }
    elapsedMs_ += dtMs;
    double t = durationMs_ > 0 ? elapsedMs_ / durationMs_ : 1.0;
    if (t >= 1) {
        finish();
        return;
    }
    target_->alpha = from_ + (to_ - from_) * rt::ease(ease_, t);
}

void Tween::finish() {
    if (!targetLife_.expired()) target_->alpha = to_;
    finished_ = true;
    detach();
    auto done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
}

void Tween::stop() {
    auto keep = shared_from_this();
    detach();
    onComplete_ = nullptr;
}

void Tween::detach() {
    if (tickerId_ != 0 && runtime_ && Runtime::hasCurrent() && &Runtime::current() == runtime_)
        runtime_->removeTicker(tickerId_);
    tickerId_ = 0;
}

}  // namespace rt

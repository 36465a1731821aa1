#include "core/Tween.h"

#include <algorithm>
#include <cstdint>  // tweeny's headers use the fixed-width types without including it

#include <tweeny/easing.h>

#include "core/Runtime.h"

namespace rt {

double ease(Ease e, double t) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    const float p = float(t);
    switch (e) {
    case Ease::Linear: return t;
    case Ease::ElasticIn: return tweeny::easing::elasticIn.run(p, 0.0, 1.0);
    case Ease::ExponentialOut: return tweeny::easing::exponentialOut.run(p, 0.0, 1.0);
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

/*
 * Scrolls one display object vertically by writing its y, from finger input and from a runtime
 * ticker. Touches take the phase from Holding to Dragging; the release leads to Flinging, to
 * Returning when the content lies past an edge, or to Idle, and update() plays those two motions
 * out. The content is not owned: its life token is checked before use. Finger positions are turned
 * into the units of the content's parent, and samples are timed by a clock that only update()
 * advances.
 */
#include "core/KineticScroller.h"

#include <algorithm>
#include <cmath>

#include "core/Runtime.h"
#include "core/Tween.h"

namespace rt {

KineticScroller::~KineticScroller() { unbind(); }

bool KineticScroller::alive() const { return content_ && !contentLife_.expired(); }

DisplayObject* KineticScroller::content() const { return alive() ? content_ : nullptr; }

void KineticScroller::bind(DisplayObject* content, const ScrollerOptions& options) {
    // The alive() test matters: a new object at the address of a dead one must count as new
    // content.
    bool same = content && content == content_ && alive();
    if (!same) unbind();
    if (!content) return;
    content_ = content;
    contentLife_ = content->lifeToken();
    // Binding the same content again keeps the old base, since its y may be scrolled by now and
    // would shift the whole range.
    if (!same) baseY_ = content->y;
    options_ = options;
    samples_.clear();
    setScrollPercent(options.scrollPercent);

    Runtime* rt = Runtime::hasCurrent() ? &Runtime::current() : nullptr;
    if (rt && (tickerId_ == 0 || rt != runtime_)) {
        runtime_ = rt;
        // At rest the scroller only counts time, which a still window may skip.
        tickerId_ = rt->addTicker([this](double dt) { update(dt); }, lifeToken(),
                                  [this] { return phase_ != Phase::Idle; });
    }
}

void KineticScroller::unbind() {
    // The stored runtime is only used while it is still the current one; otherwise the pointer may
    // be stale.
    if (tickerId_ != 0 && runtime_ && Runtime::hasCurrent() && &Runtime::current() == runtime_)
        runtime_->removeTicker(tickerId_);
    tickerId_ = 0;
    runtime_ = nullptr;
    content_ = nullptr;
    contentLife_.reset();
    phase_ = Phase::Idle;
    velocity_ = 0;
    samples_.clear();
}

// The lowest y, where the content's bottom edge meets the window's. With a base of 100, a window
// of 400 and a height of 1000 it is 100 - 600 = -500; content shorter than the window gives the
// base itself.
double KineticScroller::minY() const {
    if (!alive()) return baseY_;
    return baseY_ + std::min(0.0, options_.windowHeight - content_->height());
}

double KineticScroller::fingerLocal(double stageY) const {
    if (Container* p = content_->parent()) return p->globalToLocal({0, stageY}).y;
    return stageY;
}

// Past an edge only a share of the finger's way is shown: with hi = 0 and a rubberBand of 0.5, a
// raw 40 is shown as 20.
double KineticScroller::band(double raw) const {
    double lo = minY(), hi = maxY();
    if (raw > hi) return hi + (raw - hi) * options_.rubberBand;
    if (raw < lo) return lo + (raw - lo) * options_.rubberBand;
    return raw;
}

// The inverse of band(): a shown 20 gives back the raw 40. A factor of 0 or less cannot be divided
// out, so the edge is taken instead.
double KineticScroller::unband(double shown) const {
    double lo = minY(), hi = maxY(), k = options_.rubberBand;
    if (k <= 0) return std::clamp(shown, lo, hi);
    if (shown > hi) return hi + (shown - hi) / k;
    if (shown < lo) return lo + (shown - lo) / k;
    return shown;
}

// Drops old samples but keeps at least two, so the front one may be older than the window;
// releaseSpeed() skips it then.
void KineticScroller::record(double y) {
    samples_.push_back({clockMs_, y});
    while (samples_.size() > 2 && clockMs_ - samples_[1].timeMs > kVelocityWindowMs) samples_.pop_front();
}

// Finger samples carry the scroller's time when they arrive, so samples of
// one tick share a time; a move that starts and ends within one tick counts
// as taking one tick.
double KineticScroller::releaseSpeed() const {
    if (samples_.size() < 2) return 0;
    const Sample& last = samples_.back();
    // If only the last sample lies in the window, as after a finger has rested, first stays equal
    // to last and the speed is 0.
    const Sample* first = &last;
    for (const Sample& s : samples_)
        if (last.timeMs - s.timeMs <= kVelocityWindowMs) {
            first = &s;
            break;
        }
    double span = last.timeMs - first->timeMs;
    if (span <= 0) span = lastDtMs_;
    return span > 0 ? (last.y - first->y) / span : 0;
}

void KineticScroller::touchDown(double stageY) {
    if (!alive()) return;
    phase_ = Phase::Holding;
    pressStageY_ = stageY;
    // Content caught past an edge is turned back to its raw position, so that banding it again in
    // touchMove does not make it jump.
    startRaw_ = unband(content_->y);
    velocity_ = 0;
    samples_.clear();
    record(fingerLocal(stageY));
}

void KineticScroller::touchMove(double stageY) {
    if (!alive() || (phase_ != Phase::Holding && phase_ != Phase::Dragging)) return;
    record(fingerLocal(stageY));
    if (phase_ == Phase::Holding) {
        double travel = stageY - pressStageY_;
        if (std::abs(travel) <= options_.holdDistance) return;
        phase_ = Phase::Dragging;
        // With a press at 200, a holdDistance of 10 and the finger now at 215, sticking anchors at
        // 200 and moves the content by 15 at once; otherwise the anchor is 210 and it moves by 5
        // (parent unscaled).
        anchorStageY_ = options_.stickToFinger ? pressStageY_
                                               : pressStageY_ + std::copysign(options_.holdDistance, travel);
    }
    if (minY() >= maxY()) return;  // content that fits the window stays put
    content_->y = band(startRaw_ + fingerLocal(stageY) - fingerLocal(anchorStageY_));
}

void KineticScroller::touchUp(double stageY) {
    if (!alive() || (phase_ != Phase::Holding && phase_ != Phase::Dragging)) return;
    bool dragged = phase_ == Phase::Dragging;
    // Applies the final position and records its sample, which releaseSpeed() below needs.
    if (dragged) touchMove(stageY);
    double y = content_->y;
    if (y < minY() || y > maxY()) {
        startReturn();
        return;
    }
    velocity_ = dragged ? releaseSpeed() : 0;
    phase_ = std::abs(velocity_) >= kMinSpeed ? Phase::Flinging : Phase::Idle;
}

void KineticScroller::startReturn() {
    returnFrom_ = content_->y;
    returnTo_ = std::clamp(returnFrom_, minY(), maxY());
    returnElapsedMs_ = 0;
    velocity_ = 0;
    phase_ = returnFrom_ == returnTo_ ? Phase::Idle : Phase::Returning;
}

void KineticScroller::update(double dtMs) {
    clockMs_ += dtMs;
    lastDtMs_ = dtMs;
    if (!alive()) {
        phase_ = Phase::Idle;
        return;
    }
    switch (phase_) {
    case Phase::Idle:
    case Phase::Holding:
    case Phase::Dragging: return;
    case Phase::Flinging: {
        double y = content_->y + velocity_ * dtMs;
        content_->y = y;
        bool outside = y < minY() || y > maxY();
        double k = outside ? options_.edgeResistance : options_.resistance;
        // Resistance is a decay rate per second: with k = 2, a tick of 500 ms leaves exp(-1),
        // about 37%, of the speed.
        velocity_ *= std::exp(-k * dtMs / 1000.0);
        if (std::abs(velocity_) < kMinSpeed) {
            velocity_ = 0;
            // A fling may run past an edge; only once it is slow enough is the content brought
            // back.
            if (outside) startReturn();
            else phase_ = Phase::Idle;
        }
        return;
    }
    case Phase::Returning: {
        returnElapsedMs_ += dtMs;
        double durationMs = options_.easeDuration * 1000.0;
        // A duration of 0 or less counts as finished, so the content lands on the edge at once.
        double t = durationMs > 0 ? returnElapsedMs_ / durationMs : 1.0;
        if (t >= 1) {
            content_->y = returnTo_;
            phase_ = Phase::Idle;
        } else {
            content_->y = returnFrom_ + (returnTo_ - returnFrom_) * ease(Ease::ExponentialOut, t);
        }
        return;
    }
    }
}

double KineticScroller::scrollPercent() const {
    if (!alive()) return 0;
    double lo = minY(), hi = maxY();
    if (hi - lo <= 0) return 0;
    return std::clamp((hi - content_->y) / (hi - lo) * 100.0, 0.0, 100.0);
}

void KineticScroller::setScrollPercent(double percent) {
    if (!alive()) return;
    if (!(percent >= 0)) percent = 0;  // also NaN
    percent = std::min(percent, 100.0);
    double lo = minY(), hi = maxY();
    // With hi = 0 and lo = -600, 25 percent puts the content at -150.
    content_->y = hi - (hi - lo) * percent / 100.0;
    // Also ends a drag: further touchMove calls are ignored until the next touchDown.
    phase_ = Phase::Idle;
    velocity_ = 0;
}

}  // namespace rt

#pragma once
// Vertical kinetic scrolling of a content object inside a window.
// Content no taller than the window does not move at all.
//
// The scroller moves the content's y. At rest the content stands within
// [min(0, windowHeight - contentHeight), 0] of the y it had when bound. A
// press is held until the finger has travelled more than holdDistance; then
// the content follows the finger, at a reduced rate past either end (a rubber
// band). A release flings it with the finger's recent speed, slowing by the
// resistance; content left past an end eases back with an exponential
// ease-out over easeDuration.
//
// Time comes only from update(dtMs), which the runtime's ticker calls while
// the scroller is bound; tests may call it directly. Finger positions are in
// stage units; the content moves in its parent's units.
#include <deque>
#include <memory>

#include "core/DisplayObject.h"
#include "core/Lifetime.h"

namespace rt {

class Runtime;

struct ScrollerOptions {
    double windowWidth = 750, windowHeight = 1334;
    // Finger travel (stage units) before the content starts to follow.
    double holdDistance = 10;
    // True: once moving, the content keeps the offset it had under the finger
    // at the press (it catches up the hold distance at once). False: it
    // follows from the point where the hold distance was passed, without a jump.
    bool stickToFinger = false;
    // Seconds to ease back into range after a drag or fling past an end.
    double easeDuration = 0.5;
    // How fast a fling slows: its speed decays as exp(-resistance * seconds).
    double resistance = 4.0;
    // The same, while the fling runs past an end.
    double edgeResistance = 25.0;
    // Share of finger travel that moves the content past an end.
    double rubberBand = 0.5;
    // The position set at bind: 0 at the top, 100 at the bottom.
    double scrollPercent = 0;
};

class KineticScroller : public Lifetime {
public:
    enum class Phase { Idle, Holding, Dragging, Flinging, Returning };

    // Fling speeds below this (units per millisecond) stop the content.
    static constexpr double kMinSpeed = 0.01;
    // Finger samples older than this do not count towards the fling speed.
    static constexpr double kVelocityWindowMs = 100;

    KineticScroller() = default;
    ~KineticScroller() override;
    KineticScroller(const KineticScroller&) = delete;
    KineticScroller& operator=(const KineticScroller&) = delete;

    // Points the scroller at `content` (null unbinds). Its current y is the
    // top of the range, except when the same content is bound again, which
    // keeps the range it had. Applies options.scrollPercent and, when a
    // runtime is current, starts ticking on it.
    void bind(DisplayObject* content, const ScrollerOptions& options);
    void unbind();
    DisplayObject* content() const;
    const ScrollerOptions& options() const { return options_; }

    // Finger input in stage units. Every call is safe when nothing is bound
    // or the bound content has been dropped.
    void touchDown(double stageY);
    void touchMove(double stageY);
    void touchUp(double stageY);

    // Moves time on by dtMs: the fling, the ease back, the finger's speed.
    void update(double dtMs);

    // 0 at the top, 100 at the bottom; 0 when the content fits the window.
    double scrollPercent() const;
    // Jumps to the position (clamped to 0..100) and stops any motion.
    void setScrollPercent(double percent);

    Phase phase() const { return phase_; }
    // The content's y range at rest, in its parent's units.
    double minY() const;
    double maxY() const { return baseY_; }

private:
    struct Sample {
        double timeMs, y;
    };
    bool alive() const;
    double fingerLocal(double stageY) const;
    double band(double raw) const;      // raw finger-driven y to shown y
    double unband(double shown) const;  // its inverse
    void startReturn();
    void record(double y);
    double releaseSpeed() const;

    DisplayObject* content_ = nullptr;
    std::weak_ptr<char> contentLife_;
    ScrollerOptions options_;
    Runtime* runtime_ = nullptr;
    int tickerId_ = 0;

    Phase phase_ = Phase::Idle;
    double baseY_ = 0;
    double clockMs_ = 0;  // the sum of every dt this scroller was given
    double lastDtMs_ = 0;
    double pressStageY_ = 0;
    double anchorStageY_ = 0;  // the finger point the drag is measured from
    double startRaw_ = 0;      // the content's unbanded y at the press
    double velocity_ = 0;      // units per millisecond
    double returnFrom_ = 0, returnTo_ = 0, returnElapsedMs_ = 0;
    std::deque<Sample> samples_;
};

}  // namespace rt

#pragma once
// What the touch tool reports: a press, a move or a release over the canvas,
// with the pointer's position in the tool's units and the press counter.
// It does not bubble and cannot be cancelled.
#include <memory>
#include <string>

#include "core/Event.h"

class TouchToolEvent : public rt::Event {
public:
    // The three types; listeners tell them apart by these texts.
    static const std::string TOUCH_DOWN;  // "loadFailure"
    static const std::string TOUCH_MOVE;  // "loadComplete"
    static const std::string TOUCH_UP;    // "downloadComplete"

    struct Params {
        double x = 0, y = 0;
        int z = 0;  // the press counter when the event was sent
    };

    TouchToolEvent(const std::string& type, Params params);
    // A copy keeps the type, the params and the flags.
    std::unique_ptr<rt::Event> clone() const override;

    Params params;
};

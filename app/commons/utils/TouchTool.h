#pragma once
// Relays every pointer press, move and release over the whole canvas as a
// TouchToolEvent sent on the tool itself. The tool draws nothing and takes
// no hits, so it can sit on top of everything without hiding anything.
#include "core/DisplayObject.h"

class TouchToolEvent;

class TouchTool : public rt::DisplayObject {
public:
    // `parent` is the object the tool works for (the document); the caller
    // adds the tool to the display tree.
    explicit TouchTool(rt::DisplayObject* parent);
    ~TouchTool() override;

    // Starts listening on the canvas for press, move and release. Calling it
    // again adds nothing.
    void InitTouchMode();

    // Presses seen so far.
    int pressCount() const { return counter_; }
    rt::DisplayObject* owner() const { return owner_; }

private:
    void onDown(rt::PointerEvent& e);
    void onMove(rt::PointerEvent& e);
    void onUp(rt::PointerEvent& e);
    void send(const std::string& type, const rt::PointerEvent& e);

    rt::DisplayObject* owner_;
    rt::DisplayObject* canvas_ = nullptr;
    int counter_ = 0;
};

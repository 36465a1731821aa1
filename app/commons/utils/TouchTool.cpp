/*
 * Nothing is relayed until InitTouchMode has found the stage and added the listeners. From then on
 * each pointer event passes through send, which converts its position and dispatches it from the
 * tool. The tool must be owned by a shared_ptr, because send calls shared_from_this.
 */
#include "commons/utils/TouchTool.h"

#include "commons/events/TouchToolEvent.h"
#include "commons/models/Config.h"
#include "core/Runtime.h"

TouchTool::TouchTool(rt::DisplayObject* parent) : owner_(parent) {
    name = "touchTool";
    mouseEnabled = false;
}

TouchTool::~TouchTool() {
    // The stage may have gone with its runtime, or another runtime may be current, so the stored
    // pointer is compared before it is used.
    if (canvas_ && rt::Runtime::hasCurrent() && canvas_ == &rt::Runtime::current().stage()) {
        canvas_->removeEventListener(rt::EventType::POINTER_DOWN, this, &TouchTool::onDown);
        canvas_->removeEventListener(rt::EventType::POINTER_MOVE, this, &TouchTool::onMove);
        canvas_->removeEventListener(rt::EventType::POINTER_UP, this, &TouchTool::onUp);
    }
}

void TouchTool::InitTouchMode() {
    if (!rt::Runtime::hasCurrent()) return;
    // Every touch mode of Config::SYSTEM_TOUCH_MODE comes down to the same
    // pointer listeners here.
    canvas_ = &rt::Runtime::current().stage();
    canvas_->addEventListener(rt::EventType::POINTER_DOWN, this, &TouchTool::onDown);
    canvas_->addEventListener(rt::EventType::POINTER_MOVE, this, &TouchTool::onMove);
    canvas_->addEventListener(rt::EventType::POINTER_UP, this, &TouchTool::onUp);
}

void TouchTool::send(const std::string& type, const rt::PointerEvent& e) {
    rt::Point p = globalToLocal({e.stageX, e.stageY});
    TouchToolEvent out(type, {p.x, p.y, counter_});
    auto keep = shared_from_this();  // a listener may take the tool off the tree
    dispatchEvent(out);
}

void TouchTool::onDown(rt::PointerEvent& e) {
    // Counted before sending, so the first press carries 1, as do its moves and release; moves
    // before any press carry 0.
    ++counter_;
    send(TouchToolEvent::TOUCH_DOWN, e);
}

void TouchTool::onMove(rt::PointerEvent& e) { send(TouchToolEvent::TOUCH_MOVE, e); }

void TouchTool::onUp(rt::PointerEvent& e) { send(TouchToolEvent::TOUCH_UP, e); }

/*
 * Turns a tap on btnHelp into a GO_TO_CREDITS event dispatched from this clip; without that child
 * nothing is wired.
 */
#include "clips/navigation/mcHelp.h"

#include "AppClasses.h"
#include "Constants.h"

mcHelp::mcHelp(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] {
        if (auto* b = getChildByName("btnHelp")) b->addEventListener(rt::EventType::TAP, this, &mcHelp::helpHandler);
    });
}

void mcHelp::helpHandler(rt::Event&) {
    rt::Event e(Constants::GO_TO_CREDITS, true, true);
    dispatchEvent(e);
}

TIRAVEL_REGISTER(mcHelp);

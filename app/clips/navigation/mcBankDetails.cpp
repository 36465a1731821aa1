/*
 * Listens for taps on the whole panel from its first frame; a tap only clears visible, so the
 * panel stays in place and can be shown again.
 */
#include "clips/navigation/mcBankDetails.h"

#include "AppClasses.h"
#include "core/Runtime.h"

mcBankDetails::mcBankDetails(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] {
        rt::Runtime::current().platform().setTouchPointInput();
        addEventListener(rt::EventType::TAP, this, &mcBankDetails::closeHandler);
    });
}

void mcBankDetails::closeHandler(rt::Event&) { visible = false; }

TIRAVEL_REGISTER(mcBankDetails);

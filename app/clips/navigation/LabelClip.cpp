/*
 * Holds the clip on the frame labelled with the current language.
 */
#include "clips/navigation/LabelClip.h"

#include "AppClasses.h"
#include "Tiravel.h"

LabelClip::LabelClip(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] {
        // Stopping first keeps the clip at rest even when the jump finds no frame.
        stop();
        gotoAndStop(Tiravel::lang);
    });
}

TIRAVEL_REGISTER(LabelClip);

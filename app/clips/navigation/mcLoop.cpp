/*
 * Ties the shared flag Tiravel::LOOPING to the frame shown, so moving the playhead is what
 * switches looping.
 */
#include "clips/navigation/mcLoop.h"

#include "AppClasses.h"
#include "Tiravel.h"

mcLoop::mcLoop(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] {
        stop();
        Tiravel::LOOPING = true;
    });
    addFrameScript(2, [this] {
        stop();
        Tiravel::LOOPING = false;
    });
}

TIRAVEL_REGISTER(mcLoop);

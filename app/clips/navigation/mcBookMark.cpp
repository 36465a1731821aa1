/*
 * Puts a stop on each resting frame the timeline has, so play() runs from one to the next.
 */
#include "clips/navigation/mcBookMark.h"

#include "AppClasses.h"

mcBookMark::mcBookMark(const rt::ClipInit& init) : MovieClip(init) {
    for (const char* label : {kGray, kRed}) {
        int frame = frameOfLabel(label);
        if (frame > 0) addFrameScript(frame, [this] { stop(); });
    }
}

TIRAVEL_REGISTER(mcBookMark);

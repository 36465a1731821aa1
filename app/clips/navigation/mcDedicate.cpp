/*
 * Leaves everything to a script on frame 1; the constructor itself changes nothing visible.
 */
#include "clips/navigation/mcDedicate.h"

#include "AppClasses.h"

mcDedicate::mcDedicate(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] {
        visible = false;
        if (auto* p = parent()) p->removeChild(this);
    });
}

TIRAVEL_REGISTER(mcDedicate);

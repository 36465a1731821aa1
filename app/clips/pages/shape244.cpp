/*
 * The single frame script halts the timeline before it plays, so the clip does not run round and
 * sound the heading again.
 */
#include "clips/pages/shape244.h"

#include "AppClasses.h"
#include "clips/pages/LessonPage.h"

shape244::shape244(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(kSoundFrame, [this] {
        stop();
        LessonPage::playIntoChannel(std::make_shared<rt::Sound>("milihuisakle_only"));
    });
}

TIRAVEL_REGISTER(shape244);

/*
 * Makes the sound on frame 1 and plays that same object on each tap, listening on the clip itself
 * rather than on a child button.
 */
#include "clips/pages/gem.h"

#include "AppClasses.h"
#include "Tiravel.h"
#include "clips/pages/LessonPage.h"

gem::gem(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { frame1(); });
}

void gem::frame1() {
    LessonPage::touchPointInput();
    sound = std::make_shared<rt::Sound>("Neele_rung_wale");
    buttonMode = true;
    addEventListener(rt::EventType::TAP, this, &gem::clickHandler);
}

void gem::clickHandler(rt::Event&) {
    Tiravel::stopAllSound();
    LessonPage::playIntoChannel(sound);
}

TIRAVEL_REGISTER(gem);

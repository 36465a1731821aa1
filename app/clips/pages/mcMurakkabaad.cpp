/*
 * Wires item buttons through LessonPage's static helpers and adds one control that plays a fixed
 * sound. Items go to the pager's track, that sound to the shared channel.
 */
#include "clips/pages/mcMurakkabaad.h"

#include "AppClasses.h"
#include "Tiravel.h"
#include "clips/pages/LessonPage.h"

mcMurakkabaad::mcMurakkabaad(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { frame1(); });
}

void mcMurakkabaad::frame1() {
    LessonPage::touchPointInput();
    Tiravel::stopAllSound();
    parents = LessonPage::parentClip(*this);
    if (auto* board = getChildByName("btn_takhtino11"))
        board->addEventListener(rt::EventType::TAP, this, &mcMurakkabaad::playTakhtiNo1Handler);
    LessonPage::wireButtons(getChildByName("btnCon1"), this, &mcMurakkabaad::playBtnHandler);
}

void mcMurakkabaad::playBtnHandler(rt::Event& e) { LessonPage::startItem(e, parents, nullptr); }

void mcMurakkabaad::playTakhtiNo1Handler(rt::Event&) {
    Tiravel::stopAllSound();
    // Made anew on each tap, so the page keeps no sound between taps. This handler sets no
    // FRAME_STR, unlike an item tap.
    LessonPage::playIntoChannel(std::make_shared<rt::Sound>("milihuisakle_only"));
}

TIRAVEL_REGISTER(mcMurakkabaad);

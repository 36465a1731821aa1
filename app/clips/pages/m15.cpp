/*
 * Borrows LessonPage's static helpers without deriving from it; arrival and taps both end in
 * startOnPager.
 */
#include "clips/pages/m15.h"

#include "AppClasses.h"
#include "Tiravel.h"
#include "clips/pages/LessonPage.h"

m15::m15(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { frame1(); });
}

void m15::frame1() {
    LessonPage::touchPointInput();
    Tiravel::stopAllSound();
    parents = LessonPage::parentClip(*this);
    LessonPage::wireButtons(getChildByName("btnCon1"), this, &m15::playBtnHandler);
    // Must follow stopAllSound, which would otherwise silence the segment just started.
    LessonPage::startOnPager(parents, kArrivalLabel, nullptr);
    Tiravel::FRAME_STR = kArrivalLabel;
}

void m15::playBtnHandler(rt::Event& e) { LessonPage::startItem(e, parents, nullptr); }

TIRAVEL_REGISTER(m15);

/*
 * Frame 1 silences the app, finds the parent clip, wires the letters and starts the heading. A tap
 * that passes the scroll check turns the button's name into one label, which the pager, the
 * indicator and FRAME_STR all receive.
 */
#include "clips/pages/mcWardmala.h"

#include "AppClasses.h"
#include "Tiravel.h"
#include "clips/navigation/BookPager.h"
#include "clips/pages/LessonPage.h"

mcWardmala::mcWardmala(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { frame1(); });
}

void mcWardmala::frame1() {
    LessonPage::touchPointInput();
    Tiravel::stopAllSound();
    parents = LessonPage::parentClip(*this);
    LessonPage::wireButtons(getChildByName("mcBtnCon"), this, &mcWardmala::playBtnHandler);
    muf = std::make_shared<rt::Sound>("mufradaat");
    LessonPage::playIntoChannel(muf);
}

int mcWardmala::pagerDiff() const {
    // A parent that is null or no BookPager fails the cast, and the 0 then lets the tap through.
    // The limit itself still counts as a tap: 5 plays, 6 is ignored.
    if (auto* pager = dynamic_cast<BookPager*>(parents)) return pager->getDiff();
    return 0;
}

void mcWardmala::playBtnHandler(rt::Event& e) {
    if (pagerDiff() > kTapScrollLimit) return;
    auto* btn = e.currentAs<rt::DisplayObject>();
    if (!btn) return;
    Tiravel::stopAllSound();
    std::string label = names::segmentLabel(btn->name);
    LessonPage::startOnPager(parents, label, nullptr);
    if (auto* indi = child<rt::MovieClip>("mcIndicator")) indi->gotoAndPlay(label);
    Tiravel::FRAME_STR = label;
}

TIRAVEL_REGISTER(mcWardmala);

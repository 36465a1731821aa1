#include "clips/pages/mcWardmala.h"

#include "AppClasses.h"
#include "Tiravel.h"
#include "clips/pages/LessonPage.h"
#if __has_include("clips/navigation/BookPager.h")
#include "clips/navigation/BookPager.h"
#define TIRAVEL_HAS_BOOK_PAGER 1
#endif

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
#ifdef TIRAVEL_HAS_BOOK_PAGER
    if (auto* pager = dynamic_cast<BookPager*>(parents)) return pager->getDiff();
#endif
    return 0;
}

void mcWardmala::playBtnHandler(rt::Event& e) {
    if (pagerDiff() > kTapScrollLimit) return;
    auto* btn = e.currentAs<rt::DisplayObject>();
    if (!btn) return;
    Tiravel::stopAllSound();
    std::string label = LessonPage::segmentLabel(btn->name);
    LessonPage::startOnPager(parents, label, nullptr);
    if (auto* indi = child<rt::MovieClip>("mcIndicator")) indi->gotoAndPlay(label);
    Tiravel::FRAME_STR = label;
}

TIRAVEL_REGISTER(mcWardmala);

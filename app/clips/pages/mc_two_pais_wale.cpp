/*
 * Frame 1 prepares the sound, the parent clip and the buttons; a tap then hands the stored parent
 * to LessonPage::startItem, which does the rest.
 */
#include "clips/pages/mc_two_pais_wale.h"

#include "AppClasses.h"
#include "Tiravel.h"
#include "clips/pages/LessonPage.h"

mc_two_pais_wale::mc_two_pais_wale(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { frame1(); });
}

void mc_two_pais_wale::frame1() {
    LessonPage::touchPointInput();
    // Has to come before the heading starts, or it would silence it.
    Tiravel::stopAllSound();
    muskSound = std::make_shared<rt::Sound>("dopaish_");
    LessonPage::playIntoChannel(muskSound);
    parents = LessonPage::parentClip(*this);
    LessonPage::wireButtons(getChildByName("btnCon2"), this, &mc_two_pais_wale::play2BtnHandler);
}

void mc_two_pais_wale::play2BtnHandler(rt::Event& e) { LessonPage::startItem(e, parents, nullptr); }

TIRAVEL_REGISTER(mc_two_pais_wale);

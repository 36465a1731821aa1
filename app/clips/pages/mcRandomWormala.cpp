/*
 * Each run of frame 1 fills the pool of numbers, draws one per child, and keeps a dealt number
 * only as the frame its tile stands on. clickHandler reads it back from currentFrame(), so a tile
 * must stay on that frame for its tap to name the right letter. The alphabet track is looked up
 * anew on each showing and held weakly, while the heading is kept so that btnMusk can start the
 * same sound again.
 */
#include "clips/pages/mcRandomWormala.h"

#include <cmath>

#include "AppClasses.h"
#include "InstanceNames.h"
#include "Tiravel.h"
#include "clips/pages/LessonPage.h"
#include "core/Runtime.h"

mcRandomWormala::mcRandomWormala(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { frame1(); });
}

int mcRandomWormala::randomRange(int min, int max) {
    double r = rt::Runtime::current().random().next();
    // With r in [0, 1) and the range 1 to 30, r = 0.5 gives floor(15.0) + 1 = 16 and r = 0.999
    // gives 29 + 1 = 30.
    int v = int(std::floor(r * double(max - min + 1))) + min;
    // A source that breaks its [0, 1) promise must not index out of range.
    return v < min ? min : v > max ? max : v;
}

int mcRandomWormala::getUniqueIndex() {
    // 0 is never in the pool, so it can mark an empty one; returning here also keeps randomRange
    // from getting a max of -1.
    if (allIndexDummy.empty()) return 0;
    int j = randomRange(0, int(allIndexDummy.size()) - 1);
    int v = allIndexDummy[size_t(j)];
    allIndexDummy.erase(allIndexDummy.begin() + j);
    return v;
}

void mcRandomWormala::frame1() {
    LessonPage::touchPointInput();
    Tiravel::stopAllSound();
    // With fewer than 30 children some numbers stay undealt; without this clear they would be in
    // the pool twice on the next showing.
    allIndexDummy.clear();
    for (int n = 1; n <= kLetters; ++n) allIndexDummy.push_back(n);
    if (auto* alim = child<rt::Container>("mcRandomAlim")) {
        auto kids = alim->children();
        for (auto& c : kids) {
            int k = getUniqueIndex();  // drawn for every child, before its kind is looked at
            auto* tile = dynamic_cast<rt::MovieClip*>(c.get());
            if (!tile || k == 0) continue;  // k == 0: more children than letters
            tile->gotoAndStop(k);
            tile->buttonMode = true;
            tile->addEventListener(rt::EventType::TAP, this, &mcRandomWormala::clickHandler);
        }
    }
    mcSound.reset();
    if (rt::MovieClip* root = rt::Runtime::current().root())
        if (auto* t = root->getChildByName(names::kAlphabetTrack)) mcSound = t->weak_from_this();
    muskSound = std::make_shared<rt::Sound>("betarteeb_huruf");
    LessonPage::playIntoChannel(muskSound);
    if (auto* musk = getChildByName("btnMusk"))
        musk->addEventListener(rt::EventType::TAP, this, &mcRandomWormala::playMuskHandler);
}

void mcRandomWormala::clickHandler(rt::Event& e) {
    auto* tile = e.currentAs<rt::MovieClip>();
    if (!tile) return;
    Tiravel::stopAllSound();
    std::string label = "_" + std::to_string(tile->currentFrame());
    // A tile on frame 7 asks for "_7". If the track is gone nothing plays, yet FRAME_STR still
    // takes the label.
    if (auto t = std::dynamic_pointer_cast<rt::MovieClip>(mcSound.lock())) t->gotoAndPlay(label);
    Tiravel::FRAME_STR = label;
}

void mcRandomWormala::playMuskHandler(rt::Event&) {
    Tiravel::stopAllSound();
    LessonPage::playIntoChannel(muskSound);
}

TIRAVEL_REGISTER(mcRandomWormala);

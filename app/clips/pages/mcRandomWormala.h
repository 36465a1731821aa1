#pragma once
// The random-order alphabet exercise: on every showing it deals the letter
// numbers 1 to 30 to the children of mcRandomAlim in a new random order (each
// child draws one number; a child that is a clip shows the frame of its
// number and becomes a letter tile), plays the heading "betarteeb_huruf", and
// wires btnMusk to replay it. A tile tap plays the tile's letter on the main
// screen's alphabet track mcAlifBaTaSnd and names it in FRAME_STR.
#include <memory>
#include <vector>

#include "core/Clip.h"
#include "core/Event.h"
#include "core/Sound.h"

class mcRandomWormala : public rt::MovieClip {
public:
    explicit mcRandomWormala(const rt::ClipInit& init);

    static constexpr int kLetters = 30;

    // A uniform whole number from min to max, both included, from the
    // platform's random source.
    static int randomRange(int min, int max);
    // Takes one random entry out of allIndexDummy and returns it.
    int getUniqueIndex();

    void clickHandler(rt::Event& e);
    void playMuskHandler(rt::Event& e);

    std::vector<int> allIndexDummy;            // numbers not yet dealt
    std::weak_ptr<rt::DisplayObject> mcSound;  // the main screen's mcAlifBaTaSnd
    std::shared_ptr<rt::Sound> muskSound;

private:
    void frame1();
};

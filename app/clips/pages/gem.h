#pragma once
// The legend of the blue-coloured letters: a clip that is its own button and
// plays "Neele_rung_wale" into sndChannel on every tap, after silencing the app.
#include <memory>

#include "core/Clip.h"
#include "core/Event.h"
#include "core/Sound.h"

class gem : public rt::MovieClip {
public:
    explicit gem(const rt::ClipInit& init);
    void clickHandler(rt::Event& e);
    std::shared_ptr<rt::Sound> sound;

private:
    void frame1();
};

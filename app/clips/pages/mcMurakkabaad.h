#pragma once
// The joined-letters page: item buttons in btnCon1 as on a page without
// indicator, no heading of its own (its heading clip shape244 plays one), and
// the board button btn_takhtino11 that plays the whole board's recitation
// "milihuisakle_only" into sndChannel.
#include "core/Clip.h"
#include "core/Event.h"

class mcMurakkabaad : public rt::MovieClip {
public:
    explicit mcMurakkabaad(const rt::ClipInit& init);
    void playBtnHandler(rt::Event& e);
    void playTakhtiNo1Handler(rt::Event& e);
    rt::MovieClip* parents = nullptr;

private:
    void frame1();
};

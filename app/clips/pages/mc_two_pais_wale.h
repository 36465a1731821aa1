#pragma once
// The two-paish page: without indicator, its item buttons in btnCon2 handled
// by play2BtnHandler, its heading "dopaish_" started before the wiring.
#include <memory>

#include "core/Clip.h"
#include "core/Event.h"
#include "core/Sound.h"

class mc_two_pais_wale : public rt::MovieClip {
public:
    explicit mc_two_pais_wale(const rt::ClipInit& init);
    void play2BtnHandler(rt::Event& e);
    rt::MovieClip* parents = nullptr;
    std::shared_ptr<rt::Sound> muskSound;

private:
    void frame1();
};

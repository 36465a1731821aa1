#pragma once
// The alphabet page: the letters as item buttons in mcBtnCon, its indicator
// track in mcIndicator, heading "mufradaat". A tap that ends a scroll of the
// page (the pager's getDiff() above kTapScrollLimit) is ignored; every other
// tap starts the letter's segment on the pager's mcSound1 (when there is one)
// and on mcIndicator (always), then names it in FRAME_STR.
#include <memory>

#include "core/Clip.h"
#include "core/Event.h"
#include "core/Sound.h"

class mcWardmala : public rt::MovieClip {
public:
    explicit mcWardmala(const rt::ClipInit& init);

    void playBtnHandler(rt::Event& e);

    static constexpr int kTapScrollLimit = 5;
    // How far the page has moved since the last press on it, as the pager
    // reports it (0 when the pager cannot tell).
    int pagerDiff() const;

    rt::MovieClip* parents = nullptr;
    std::shared_ptr<rt::Sound> muf;  // the heading made on this showing

private:
    void frame1();
};

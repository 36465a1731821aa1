#pragma once
// The main screen's next-page control: holds the button btnNext; the toolbar listens on the clip as a whole.
// A label clip: it shows the frame of the interface language.
#include "clips/navigation/LabelClip.h"

class mcNext : public LabelClip {
public:
    explicit mcNext(const rt::ClipInit& init) : LabelClip(init) {}
};

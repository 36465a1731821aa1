#pragma once
// The credits overlay's button for our other work (holds btnOurWork).
// A label clip: it shows the frame of the interface language.
#include "clips/navigation/LabelClip.h"

class mcOurWork : public LabelClip {
public:
    explicit mcOurWork(const rt::ClipInit& init) : LabelClip(init) {}
};

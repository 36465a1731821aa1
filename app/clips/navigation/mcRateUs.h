#pragma once
// The credits overlay's rating button (holds btnRateUs).
// A label clip: it shows the frame of the interface language.
#include "clips/navigation/LabelClip.h"

class mcRateUs : public LabelClip {
public:
    explicit mcRateUs(const rt::ClipInit& init) : LabelClip(init) {}
};

#pragma once
// The app's heading.
// A label clip: it shows the frame of the interface language.
#include "clips/navigation/LabelClip.h"

class tiravelheading2 : public LabelClip {
public:
    explicit tiravelheading2(const rt::ClipInit& init) : LabelClip(init) {}
};

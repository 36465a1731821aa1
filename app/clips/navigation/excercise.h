#pragma once
// The exercise heading of a lesson page (a caption and a child clip mcHead).
// A label clip: it shows the frame of the interface language.
#include "clips/navigation/LabelClip.h"

class excercise : public LabelClip {
public:
    explicit excercise(const rt::ClipInit& init) : LabelClip(init) {}
};

#pragma once
// A caption about the letter ain on a lesson page.
// A label clip: it shows the frame of the interface language.
#include "clips/navigation/LabelClip.h"

class AEIN_TXT_h : public LabelClip {
public:
    explicit AEIN_TXT_h(const rt::ClipInit& init) : LabelClip(init) {}
};

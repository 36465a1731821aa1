#pragma once
// The invitation to bookmark the page, beside the bookmark controls.
// A label clip: it shows the frame of the interface language.
#include "clips/navigation/LabelClip.h"

class lblBookmarkThisPage : public LabelClip {
public:
    explicit lblBookmarkThisPage(const rt::ClipInit& init) : LabelClip(init) {}
};

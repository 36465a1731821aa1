#pragma once
// The dedication clip of the start screen. Its first frame hides it and takes
// it off its parent, so the start screen shows no intro and starts no sound
// by itself.
#include "core/Clip.h"

class mcDedicate : public rt::MovieClip {
public:
    explicit mcDedicate(const rt::ClipInit& init);
};

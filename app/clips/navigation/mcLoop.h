#pragma once
// The loop toggle of the main screen: frame 1 shows looping on and sets
// Tiravel::LOOPING true, frame 2 shows it off and sets it false; each stops
// there. A tap (Tiravel::loopHandler) plays it on to its other frame. It is
// built on frame 1 on every entry to the main screen, so looping is on again
// each time the main screen is shown.
#include "core/Clip.h"

class mcLoop : public rt::MovieClip {
public:
    explicit mcLoop(const rt::ClipInit& init);
};

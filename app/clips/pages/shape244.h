#pragma once
// The joined-letters page's heading clip: ten frames; on reaching frame 10 it
// stops and plays "milihuisakle_only" into sndChannel, stopping nothing else.
#include "core/Clip.h"

class shape244 : public rt::MovieClip {
public:
    explicit shape244(const rt::ClipInit& init);
    static constexpr int kSoundFrame = 10;
};

#pragma once
// The bookmark ribbon: a timeline with two resting frames, "gray" (the page
// shown is not marked) and "red" (it is marked). Playing it runs on to the
// other resting frame and stops there; past its last frame it wraps to frame
// 1, which the content labels "gray".
#include "core/Clip.h"

class mcBookMark : public rt::MovieClip {
public:
    static constexpr const char* kGray = "gray";
    static constexpr const char* kRed = "red";

    explicit mcBookMark(const rt::ClipInit& init);
};

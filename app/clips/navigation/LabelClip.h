#pragma once
// A caption (or a button with its caption) in the interface language: the
// clip's frames labelled "ur" and "hi" hold the two versions. On its first
// frame the clip goes to the frame named by Tiravel::lang and stays there for
// its whole life; a later change of language leaves it as it is. A language
// the clip has no frame for leaves it on frame 1 (with a debug line).
#include "core/Clip.h"

class LabelClip : public rt::MovieClip {
public:
    explicit LabelClip(const rt::ClipInit& init);
};

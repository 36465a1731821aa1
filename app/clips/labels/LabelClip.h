#pragma once
// A caption (or a button with its caption) in the interface language: the
// clip's frames labelled "ur" and "hi" hold the two versions. On its first
// frame the clip goes to the frame named by Tiravel::lang and stays there for
// its whole life; a later change of language leaves it as it is. A language
// the clip has no frame for leaves it on frame 1 (with a debug line).
//
// The app's label clips differ only by their content, so they are this one
// class registered under each of their names (the table in LabelClip.cpp).
// A button clip of the family does not wire its button: whoever owns the
// clip listens on the clip as a whole.
#include "core/Clip.h"

class LabelClip : public rt::MovieClip {
public:
    explicit LabelClip(const rt::ClipInit& init);
};

#pragma once
// The credits overlay's share button (holds btnShareToFriends).
// A label clip: it shows the frame of the interface language.
#include "clips/navigation/LabelClip.h"

class mcShareToFriends : public LabelClip {
public:
    explicit mcShareToFriends(const rt::ClipInit& init) : LabelClip(init) {}
};

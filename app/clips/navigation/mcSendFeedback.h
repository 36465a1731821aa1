#pragma once
// The credits overlay's feedback button (holds btnSendFeedback).
// A label clip: it shows the frame of the interface language.
#include "clips/navigation/LabelClip.h"

class mcSendFeedback : public LabelClip {
public:
    explicit mcSendFeedback(const rt::ClipInit& init) : LabelClip(init) {}
};

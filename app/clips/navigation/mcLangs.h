#pragma once
// The language chooser of the start screen: the container of the buttons
// btnHindi and btnUrdu. The document class wires them (Tiravel::delayCall0).
#include "core/Clip.h"

class mcLangs : public rt::MovieClip {
public:
    explicit mcLangs(const rt::ClipInit& init) : MovieClip(init) {}
};

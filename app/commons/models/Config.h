#pragma once
// Settings of the touch module. Fixed at build time; no code changes them.
#include <string>

class Config {
public:
    // Which touch source the tool listens to. Every value ("mouse", "" and the
    // rest) selects the same pointer listeners on the canvas.
    static const std::string SYSTEM_TOUCH_MODE;
    // Whether marks are drawn where the pointer touches (never, as built).
    static const bool SYSTEM_SHOW_BLOBS;
};

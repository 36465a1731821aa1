#pragma once
// Settings of the touch module, fixed at build time; no code changes them.
//
// Why they exist although nothing here branches on them: the touch module
// (TouchTool, TouchToolEvent, Config, TouchType) keeps the shape the book app
// was written against, where the touch source could be chosen. On this
// platform every source comes down to the same pointer listeners on the
// canvas and no touch marks are drawn, which is what these values say. A port
// to a platform with other touch sources selects them from SYSTEM_TOUCH_MODE.
#include <string>

class Config {
public:
    // Which touch source the tool listens to. Every value ("mouse", "" and the
    // rest) selects the same pointer listeners on the canvas.
    static const std::string SYSTEM_TOUCH_MODE;
    // Whether marks are drawn where the pointer touches (never, as built).
    static const bool SYSTEM_SHOW_BLOBS;
};

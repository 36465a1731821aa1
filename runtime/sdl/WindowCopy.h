#pragma once
// The canvas shown in the window: scaled to fit with its aspect kept
// (ShowAll), filtered linearly, the bars black. Every window pixel is worked
// out from the canvas alone, so a part copied again shows exactly what a copy
// of the whole would show there: a frame that drew a few canvas pixels again
// copies and presents only the window pixels they reach.
#include <cstdint>

#include "sdl/DirtyRects.h"
#include "sdl/ShowAll.h"

namespace rt::sdl {

// 32-bit pixels, (A)RGB 8888, rows `pitch` pixels apart.
struct PixelPlane {
    uint32_t* data = nullptr;
    int w = 0, h = 0, pitch = 0;
};

// The window pixels that the canvas pixels `canvasRect` show in, clipped to
// a window of `windowW` x `windowH`.
PixelRect windowRectOf(const ShowAll& mapping, const PixelRect& canvasRect, int windowW, int windowH);

// Draws the window pixels of `area` from the canvas, opaque.
void copyToWindow(const PixelPlane& canvas, const PixelPlane& window, const ShowAll& mapping, PixelRect area);

}  // namespace rt::sdl

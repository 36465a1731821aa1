#include "sdl/WindowCopy.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt::sdl {

namespace {

// Where a window pixel's centre samples the canvas along one axis: the first
// of the two canvas pixels and the weight of the second (0..256), or none
// when it falls in a bar.
struct Tap {
    int at = -1, weight = 0;
};

Tap tapFor(int windowPixel, double origin, double scale, int canvasSize) {
    double c = (windowPixel + 0.5 - origin) / scale;
    if (c < 0 || c >= canvasSize) return {};
    double u = std::clamp(c - 0.5, 0.0, double(canvasSize - 1));
    int at = std::min(int(u), canvasSize - 1);
    int weight = int(std::lround((u - at) * 256));
    if (at + 1 >= canvasSize) weight = 0;
    return {at, weight};
}

uint32_t mix(uint32_t a, uint32_t b, int w) {
    // Two channels at a time: red and blue, then alpha and green.
    uint32_t rb = ((a & 0xFF00FFu) * uint32_t(256 - w) + (b & 0xFF00FFu) * uint32_t(w)) >> 8;
    uint32_t ag = (((a >> 8) & 0xFF00FFu) * uint32_t(256 - w) + ((b >> 8) & 0xFF00FFu) * uint32_t(w)) >> 8;
    return (rb & 0xFF00FFu) | ((ag & 0xFF00FFu) << 8);
}

}  // namespace

PixelRect windowRectOf(const ShowAll& m, const PixelRect& r, int windowW, int windowH) {
    // A window pixel reads the two canvas pixels around its centre.
    double s = m.scale();
    int x0 = int(std::floor(m.left() + (r.x - 0.5) * s)) - 1;
    int y0 = int(std::floor(m.top() + (r.y - 0.5) * s)) - 1;
    int x1 = int(std::ceil(m.left() + (r.x + r.w + 0.5) * s)) + 1;
    int y1 = int(std::ceil(m.top() + (r.y + r.h + 0.5) * s)) + 1;
    x0 = std::clamp(x0, 0, windowW);
    y0 = std::clamp(y0, 0, windowH);
    x1 = std::clamp(x1, x0, windowW);
    y1 = std::clamp(y1, y0, windowH);
    return {x0, y0, x1 - x0, y1 - y0};
}

void copyToWindow(const PixelPlane& canvas, const PixelPlane& window, const ShowAll& m, PixelRect area) {
    int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    int x1 = std::min(area.x + area.w, window.w), y1 = std::min(area.y + area.h, window.h);
    if (x1 <= x0 || y1 <= y0 || canvas.w <= 0 || canvas.h <= 0) return;
    std::vector<Tap> cols(size_t(x1 - x0));
    for (int x = x0; x < x1; ++x) cols[size_t(x - x0)] = tapFor(x, m.left(), m.scale(), canvas.w);
    for (int y = y0; y < y1; ++y) {
        uint32_t* out = window.data + size_t(y) * size_t(window.pitch);
        Tap row = tapFor(y, m.top(), m.scale(), canvas.h);
        if (row.at < 0) {
            std::fill(out + x0, out + x1, 0xFF000000u);
            continue;
        }
        const uint32_t* a = canvas.data + size_t(row.at) * size_t(canvas.pitch);
        const uint32_t* b = row.weight > 0 ? a + canvas.pitch : a;
        for (int x = x0; x < x1; ++x) {
            const Tap& c = cols[size_t(x - x0)];
            if (c.at < 0) {
                out[x] = 0xFF000000u;
                continue;
            }
            int n = c.weight > 0 ? 1 : 0;
            uint32_t top = mix(a[c.at], a[c.at + n], c.weight);
            uint32_t bottom = mix(b[c.at], b[c.at + n], c.weight);
            out[x] = mix(top, bottom, row.weight) | 0xFF000000u;
        }
    }
}

}  // namespace rt::sdl

#pragma once
// Rectangles of pixels that a frame draws again, and how they are merged.
#include <cstddef>
#include <vector>

namespace rt::sdl {

// A rectangle of whole pixels: its top left corner and its size.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The bounds of both.
PixelRect unite(const PixelRect& a, const PixelRect& b);
// Whether two rectangles overlap or share an edge.
bool touches(const PixelRect& a, const PixelRect& b);

// The rectangles to draw again: those that touch become one, and one that
// cuts into a rectangle of `whole` (a scaled copy, whose filtered pixels
// depend on where it is cut) takes it in whole, until nothing changes. More
// than `most` rectangles become their bounds.
std::vector<PixelRect> mergeDirty(std::vector<PixelRect> dirty, const std::vector<PixelRect>& whole, size_t most = 64);

}  // namespace rt::sdl

/*
 * Merges dirty rectangles by repeating passes until one changes nothing, which must come because
 * each change either removes a rectangle or grows one within the bounds of all the input.
 */
#include "sdl/DirtyRects.h"

#include <algorithm>

namespace rt::sdl {

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The comparisons include equality, so x 0 with width 10 touches x 10, and so do rectangles
// meeting only at a corner.
bool touches(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

namespace {
// Whether `a` covers part of `b` but not all of it.
bool cuts(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    return !(x0 == b.x && y0 == b.y && x1 == b.x + b.w && y1 == b.y + b.h);
}
}  // namespace

std::vector<PixelRect> mergeDirty(std::vector<PixelRect> dirty, const std::vector<PixelRect>& whole, size_t most) {
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < dirty.size(); ++i)
            for (size_t j = i + 1; j < dirty.size();) {
                // After a merge j stays put, as the next rectangle has moved into its place; those
                // already passed over are tried against the grown one in the next pass.
                if (touches(dirty[i], dirty[j])) {
                    dirty[i] = unite(dirty[i], dirty[j]);
                    dirty.erase(dirty.begin() + long(j));
                    changed = true;
                } else {
                    ++j;
                }
            }
        if (dirty.size() > most) {
            for (size_t i = 1; i < dirty.size(); ++i) dirty[0] = unite(dirty[0], dirty[i]);
            dirty.resize(1);
        }
        for (const PixelRect& r : whole) {
            if (r.empty()) continue;
            for (auto& d : dirty) {
                // Dirty {0, 0, 10, 10} cuts {8, 0, 4, 10} and grows to {0, 0, 12, 10}, which may
                // now touch or cut others, hence another pass.
                if (!cuts(d, r)) continue;
                d = unite(d, r);
                changed = true;
            }
        }
    }
    return dirty;
}

}  // namespace rt::sdl

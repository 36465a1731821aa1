// What a frame draws again: the merge of its rectangles, and the part of the
// window copied from the canvas, which must show what a copy of the whole would.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "sdl/DirtyRects.h"
#include "sdl/WindowCopy.h"

using rt::sdl::PixelRect;

// Results are compared as vectors, so the order of the merged rectangles counts as well as their
// extents.
TEST(DirtyRects, TouchingRectanglesMergeAndCutScaledCopiesAreTakenWhole) {
    using V = std::vector<PixelRect>;
    struct Case {
        const char* what;
        V dirty, whole;
        // The largest number of rectangles the result may hold. With a limit of 2, three separate
        // ones collapse to their bounds: the right edge is 9 + 1 = 10 and the bottom 5 + 1 = 6.
        size_t most;
        V expected;
    } cases[] = {
        {"apart", {{0, 0, 10, 10}, {20, 0, 5, 5}}, {}, 64, {{0, 0, 10, 10}, {20, 0, 5, 5}}},
        {"sharing an edge", {{0, 0, 10, 10}, {10, 0, 5, 5}}, {}, 64, {{0, 0, 15, 10}}},
        {"a chain: the union of two reaches a third",
         {{0, 0, 10, 10}, {30, 12, 5, 5}, {8, 8, 24, 5}},
         {},
         64,
         {{0, 0, 35, 17}}},
        {"a scaled copy cut in two is taken whole, and then meets another",
         {{0, 0, 10, 10}, {40, 0, 5, 5}},
         {{5, 5, 36, 3}},
         64,
         {{0, 0, 45, 10}}},
        {"a scaled copy covered whole or not at all stays out",
         {{0, 0, 10, 10}},
         {{2, 2, 3, 3}, {50, 50, 4, 4}},
         64,
         {{0, 0, 10, 10}}},
        {"too many become their bounds", {{0, 0, 1, 1}, {5, 5, 1, 1}, {9, 0, 1, 1}}, {}, 2, {{0, 0, 10, 6}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A union has to be tested again against the rest. In the chain, {8, 8, 24, 5} joins the
        // first into {0, 0, 32, 13}, which now overlaps {30, 12, 5, 5} and grows to {0, 0, 35,
        // 17}.
        EXPECT_EQ(rt::sdl::mergeDirty(c.dirty, c.whole, c.most), c.expected);
    }
}

namespace {

// Owns the pixels that `plane` points into, with the pitch counted in pixels. `px` is declared
// first because `plane` takes its data pointer. The fill has alpha 0x12, so a pixel that a copy
// misses fails the opacity check.
struct Plane {
    std::vector<uint32_t> px;
    rt::sdl::PixelPlane plane;
    Plane(int w, int h, int pitch) : px(size_t(pitch) * size_t(h), 0x12345678u), plane{px.data(), w, h, pitch} {}
};

}  // namespace

TEST(WindowCopy, APartCopiedAgainMatchesACopyOfTheWhole) {
    std::mt19937 rng(7);
    const int cw = 75, ch = 133;
    // The pitch is wider than the row, so code that steps by width instead of pitch reads skewed
    // rows.
    Plane canvas(cw, ch, cw + 3);
    for (auto& p : canvas.px) p = rng() | 0xFF000000u;
    struct Window {
        int w, h;
    } windows[] = {{45, 80}, {150, 266}, {200, 140}, {75, 133}, {61, 300}};
    for (auto [ww, wh] : windows) {
        SCOPED_TRACE(std::to_string(ww) + "x" + std::to_string(wh));
        rt::sdl::ShowAll m(cw, ch, ww, wh);
        // `before` lives through all the patches and only gets partial copies after its first
        // fill, so an error left by one patch is still there at the next comparison.
        Plane before(ww, wh, ww + 1), after(ww, wh, ww + 1);
        rt::sdl::copyToWindow(canvas.plane, before.plane, m, {0, 0, ww, wh});
        // The bars are black and everything is opaque.
        for (int y = 0; y < wh; ++y)
            for (int x = 0; x < ww; ++x) {
                uint32_t p = before.px[size_t(y) * size_t(ww + 1) + size_t(x)];
                ASSERT_EQ(p >> 24, 0xFFu);
                // Pixels are judged at their centres. In the 45x80 window the canvas starts 0.1
                // down, so row 0, with its centre at 0.5, counts as canvas and need not be black.
                if (!m.onCanvas(x + 0.5, y + 0.5)) {
                    ASSERT_EQ(p, 0xFF000000u);
                }
            }
        // A patch of the canvas changes, on an edge and inside.
        for (PixelRect patch : {PixelRect{0, 0, 4, 3}, PixelRect{30, 60, 7, 1}, PixelRect{70, 120, 5, 13}}) {
            for (int y = patch.y; y < patch.y + patch.h; ++y)
                for (int x = patch.x; x < patch.x + patch.w; ++x)
                    canvas.px[size_t(y) * size_t(cw + 3) + size_t(x)] = rng() | 0xFF;
            // The area has to take in each window pixel whose colour depends on the patch; one
            // left out keeps its old colour in `before` and differs from `after`.
            PixelRect area = rt::sdl::windowRectOf(m, patch, ww, wh);
            rt::sdl::copyToWindow(canvas.plane, before.plane, m, area);
            rt::sdl::copyToWindow(canvas.plane, after.plane, m, {0, 0, ww, wh});
            for (int y = 0; y < wh; ++y)
                for (int x = 0; x < ww; ++x)
                    ASSERT_EQ(before.px[size_t(y * (ww + 1) + x)], after.px[size_t(y * (ww + 1) + x)])
                        << "at " << x << "," << y << " after a patch at " << patch.x << "," << patch.y;
        }
    }
}

TEST(WindowCopy, AtScaleOneTheCanvasLandsUnchanged) {
    Plane canvas(8, 6, 8), window(12, 6, 12);
    for (size_t i = 0; i < canvas.px.size(); ++i) canvas.px[i] = 0xFF000000u | uint32_t(i * 0x010203u);
    // The scale is min(12 / 8, 6 / 6) = 1, which leaves (12 - 8) / 2 = 2 black columns on each
    // side.
    rt::sdl::ShowAll m(8, 6, 12, 6);
    rt::sdl::copyToWindow(canvas.plane, window.plane, m, {0, 0, 12, 6});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) {
            uint32_t expected = x < 2 || x >= 10 ? 0xFF000000u : canvas.px[size_t(y * 8 + x - 2)];
            ASSERT_EQ(window.px[size_t(y * 12 + x)], expected) << x << "," << y;
        }
}

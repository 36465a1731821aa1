// Show-all scaling: the whole canvas visible, uniform scale, centred, and
// window and canvas points mapping back and forth.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "sdl/ShowAll.h"

using rt::sdl::ShowAll;

struct WindowCase {
    const char* what;
    double winW, winH;
    double scale, left, top;  // expected
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.what; }

class ShowAllCases : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ShowAllCases, FitsTheWholeCanvasCentredWithItsAspect) {
    const WindowCase& c = GetParam();
    ShowAll m(750, 1334, c.winW, c.winH);
    EXPECT_NEAR(m.scale(), c.scale, 1e-9) << c.what;
    EXPECT_NEAR(m.left(), c.left, 1e-9) << c.what;
    EXPECT_NEAR(m.top(), c.top, 1e-9) << c.what;
    // Aspect kept, canvas inside the window, touching it on two sides.
    EXPECT_NEAR(m.width() / m.height(), 750.0 / 1334.0, 1e-9);
    EXPECT_LE(m.width(), c.winW + 1e-9);
    EXPECT_LE(m.height(), c.winH + 1e-9);
    EXPECT_TRUE(std::abs(m.width() - c.winW) < 1e-9 || std::abs(m.height() - c.winH) < 1e-9);
    // The bars are equal on both sides.
    EXPECT_NEAR(m.left() * 2 + m.width(), c.winW, 1e-9);
    EXPECT_NEAR(m.top() * 2 + m.height(), c.winH, 1e-9);

    // Canvas points go to the window and come back to the same canvas units.
    for (auto [cx, cy] : {std::pair{0.0, 0.0}, {750.0, 1334.0}, {375.0, 667.0}, {12.5, 1200.25}}) {
        double wx, wy, bx, by;
        m.toWindow(cx, cy, wx, wy);
        m.toCanvas(wx, wy, bx, by);
        EXPECT_NEAR(bx, cx, 1e-9);
        EXPECT_NEAR(by, cy, 1e-9);
    }
    // The canvas corners sit on the letterbox edges.
    double wx, wy;
    m.toWindow(0, 0, wx, wy);
    EXPECT_NEAR(wx, c.left, 1e-9);
    EXPECT_NEAR(wy, c.top, 1e-9);
    m.toWindow(750, 1334, wx, wy);
    EXPECT_NEAR(wx, c.winW - c.left, 1e-9);
    EXPECT_NEAR(wy, c.winH - c.top, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ShowAllCases,
    ::testing::Values(
        // A wide window: height-bound, bars left and right.
        WindowCase{"wide 1600x900", 1600, 900, 900.0 / 1334.0, (1600 - 750 * 900.0 / 1334.0) / 2, 0},
        // A tall window: width-bound, bars above and below.
        WindowCase{"tall 450x1000", 450, 1000, 0.6, 0, (1000 - 1334 * 0.6) / 2},
        WindowCase{"exact 750x1334", 750, 1334, 1, 0, 0},
        WindowCase{"phone 450x800", 450, 800, 800.0 / 1334.0, (450 - 750 * 800.0 / 1334.0) / 2, 0}),
    [](const ::testing::TestParamInfo<WindowCase>& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(ShowAll, PointsInTheBarsFallOutsideTheCanvas) {
    ShowAll wide(750, 1334, 1600, 900);
    double cx, cy;
    wide.toCanvas(10, 450, cx, cy);  // in the left bar
    EXPECT_LT(cx, 0);
    EXPECT_FALSE(wide.onCanvas(10, 450));
    EXPECT_TRUE(wide.onCanvas(800, 450));
    wide.toCanvas(800, 450, cx, cy);  // the window's centre is the canvas's
    EXPECT_NEAR(cx, 375, 1e-9);
    EXPECT_NEAR(cy, 667, 1e-9);

    ShowAll tall(750, 1334, 450, 1000);
    EXPECT_FALSE(tall.onCanvas(225, 50));   // the top bar
    EXPECT_FALSE(tall.onCanvas(225, 960));  // the bottom bar
    EXPECT_TRUE(tall.onCanvas(225, 500));
}

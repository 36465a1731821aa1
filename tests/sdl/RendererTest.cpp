// Drawing through the software renderer: what lands on the canvas and where.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "core/DisplayObject.h"
#include "sdl/Renderer.h"
#include "sdl/TextEngine.h"

using namespace rt;

namespace {

// A canvas with its renderer, text engine and drawing.
struct Canvas {
    Pack pack;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::TextEngine> text;
    std::unique_ptr<sdl::Renderer> draw;
    Stage stage;

    Canvas(int w, int h) {
        pack.fonts["latin"] = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
        pack.fonts["arabic"] = "/usr/share/fonts/opentype/fonts-hosny-amiri/AmiriQuran.ttf";
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        text = std::make_unique<sdl::TextEngine>(renderer, pack);
        draw = std::make_unique<sdl::Renderer>(renderer, pack, *text);
    }
    ~Canvas() {
        draw.reset();
        text.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t at(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch)[x];
    }
    // Pixels that are not the white ground inside [x0,x1) x [y0,y1).
    int inked(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (at(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
    void frame() {
        draw->drawStage(stage, 0xFFFFFFFF);
        draw->endFrame();
    }
};

}  // namespace

// A long entry in an input field stays inside the field's box, shows its end
// (where the caret is), and other texts are not cut by the field's clip.
TEST(Renderer, InputFieldDrawsInsideItsBoxAndShowsTheEndOfALongEntry) {
    auto makeField = [](const char* text, TextAlign align, bool input) {
        auto f = std::make_shared<TextField>();
        f->def.text = text;
        f->def.font = "latin";
        f->def.size = 88;
        f->def.align = align;
        f->def.width = 380;
        f->def.height = 140;
        f->def.input = input;
        f->x = 200;
        f->y = 50;
        return f;
    };
    Canvas c(800, 300);
    auto field = makeField("12345678901234567890", TextAlign::Center, true);
    auto after = std::make_shared<TextField>();
    after->def.text = "after";
    after->def.font = "latin";
    after->def.size = 40;
    after->y = 220;
    c.stage.addChild(field);
    c.stage.addChild(after);
    c.draw->setFocus(field.get());
    c.frame();

    EXPECT_EQ(c.inked(0, 0, 800, 50) + c.inked(0, 190, 800, 220), 0) << "ink above or below the box";
    EXPECT_EQ(c.inked(0, 50, 200, 190) + c.inked(580, 50, 800, 190), 0) << "ink beside the box";
    EXPECT_GT(c.inked(200, 50, 580, 190), 2000);
    EXPECT_GT(c.inked(0, 220, 200, 300), 200) << "the text after the field is drawn whole";

    // The end of the entry is what shows: the same field holding only its
    // last digits draws them in the same place at its right edge.
    Canvas d(800, 300);
    d.stage.addChild(makeField("7890", TextAlign::Right, false));
    d.frame();
    int same = 0, inkedThere = 0;
    for (int y = 50; y < 190; ++y)
        for (int x = 480; x < 570; ++x) {
            bool a = (c.at(x, y) & 0xFFFFFF) != 0xFFFFFF, b = (d.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
            inkedThere += b;
            same += a && b;
        }
    EXPECT_GT(inkedThere, 500);
    EXPECT_GT(same, inkedThere * 8 / 10);
}

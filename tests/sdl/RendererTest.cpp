// Drawing through the software renderer: what lands on the canvas and where.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>

#include "Fixture.h"
#include "core/Clip.h"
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

namespace {

std::shared_ptr<Shape> plate(double w, double h, double radius, Color fill, Color stroke) {
    auto s = std::make_shared<Shape>();
    ShapeItem r;
    r.w = w;
    r.h = h;
    r.radius = radius;
    r.fill = fill;
    r.stroke = stroke;
    r.strokeWidth = 3;
    s->items.push_back(r);
    return s;
}

std::shared_ptr<TextField> label(const char* text, double size, double width) {
    auto t = std::make_shared<TextField>();
    t->def.text = text;
    t->def.font = "arabic";
    t->def.size = size;
    t->def.width = width;
    t->def.align = TextAlign::Center;
    return t;
}

// Pixels of `a` that differ from a fresh canvas that draws the same stage whole.
int differsFromAFreshDrawing(Canvas& a) {
    Canvas fresh(a.surface->w, a.surface->h);
    fresh.draw->drawStage(a.stage, 0xFFFFFFFF);
    int n = 0;
    for (int y = 0; y < a.surface->h; ++y)
        for (int x = 0; x < a.surface->w; ++x) n += a.at(x, y) != fresh.at(x, y);
    return n;
}

}  // namespace

// A frame draws again only where something changed, and the canvas is then
// exactly what drawing the whole stage afresh gives: moves, changes of text,
// hiding, order, transparency and scaled copies.
TEST(Renderer, FramesDrawOnlyWhatChangedAndMatchAFreshDrawing) {
    Canvas c(600, 500);
    auto back = plate(600, 500, 0, 0xFFF4EBD0, 0);
    auto card = std::make_shared<Container>();
    card->x = 40.5;
    card->y = 30.25;
    card->addChild(plate(240, 120, 20, 0xFFFFFFFF, 0xFF1E5E3A));
    auto word = label("بِسْمِ", 52, 240);
    card->addChild(word);
    auto veil = plate(200, 200, 30, 0x80336699, 0);
    veil->x = 150;
    veil->y = 100;
    auto picture = std::make_shared<Bitmap>();
    picture->data = std::make_shared<BitmapData>(20, 10, 0xFF0000FFu);
    picture->x = 400;
    picture->y = 300;
    picture->scaleX = 3.3;
    picture->scaleY = 2.1;
    auto far = plate(50, 50, 10, 0xFF993333, 0xFF000000);
    far->x = 500;
    far->y = 420;
    for (auto o : std::initializer_list<std::shared_ptr<DisplayObject>>{back, card, veil, picture, far})
        c.stage.addChild(o);

    c.frame();
    EXPECT_EQ(differsFromAFreshDrawing(c), 0);
    c.frame();
    EXPECT_EQ(c.draw->pixelsRedrawn(), 0) << "a frame where nothing changed";

    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"a card moves by a fraction", [&] { card->x += 7.3; }},
        {"its word changes", [&] { word->setText("اللَّهِ"); }},
        {"the veil fades", [&] { veil->alpha = 0.4; }},
        {"the scaled picture moves under the veil",
         [&] {
             picture->x = 230.6;
             picture->y = 180;
         }},
        {"the small plate is hidden", [&] { far->visible = false; }},
        {"the small plate is back, scaled",
         [&] {
             far->visible = true;
             far->scaleX = 1.7;
         }},
        {"the veil goes under the card",
         [&] {
             c.stage.removeChild(veil.get());
             c.stage.addChildAt(veil, 1);
         }},
        {"the card leaves", [&] { c.stage.removeChild(card.get()); }},
    };
    for (auto& s : steps) {
        s.change();
        c.frame();
        EXPECT_GT(c.draw->pixelsRedrawn(), 0) << s.what;
        EXPECT_LT(c.draw->pixelsRedrawn(), 600 * 500) << s.what;
        EXPECT_EQ(differsFromAFreshDrawing(c), 0) << s.what;
    }
}

// With no time for texts, a frame draws what it can and the texts follow in
// the next frames; a frame with no limit sets them all.
TEST(Renderer, TextsLeftOverByTheBudgetShowInTheNextFrames) {
    Canvas c(600, 400);
    c.stage.addChild(plate(600, 400, 0, 0xFFFFFFFF, 0));
    const char* words[] = {"بِسْمِ", "اللَّهِ", "الرَّحْمَٰنِ", "الرَّحِيمِ"};
    for (int i = 0; i < 4; ++i) {
        auto t = label(words[i], 48, 280);
        t->x = (i % 2) * 300;
        t->y = (i / 2) * 200;
        c.stage.addChild(t);
    }
    c.draw->setTextBudgetMs(0);
    c.frame();
    EXPECT_TRUE(c.draw->textsPending());
    EXPECT_EQ(c.text->misses(), 1u) << "one text is set, then the time is up";
    int frames = 1;
    while (c.draw->textsPending() && frames < 10) {
        c.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(differsFromAFreshDrawing(c), 0);

    c.text->clearCache();
    c.draw->setTextBudgetMs(-1);
    c.frame();
    EXPECT_FALSE(c.draw->textsPending());
    EXPECT_EQ(differsFromAFreshDrawing(c), 0);
}

// The text cache keeps its textures under its byte budget, dropping the least
// recently used, but never a text the frame just drawn needs.
TEST(Renderer, TextCacheStaysUnderItsByteBudget) {
    Canvas c(400, 200);
    auto t = label("", 40, 400);
    c.stage.addChild(t);
    t->setText("بِسْمِ");
    c.frame();
    size_t one = c.text->cacheBytes();
    ASSERT_GT(one, 0u);
    c.text->setCacheBudget(3 * one);
    for (const char* w : {"اللَّهِ", "رَبِّ", "مَالِكِ", "يَوْمِ", "الدِّينِ"}) {
        t->setText(w);
        c.frame();
        EXPECT_LE(c.text->cacheBytes(), 3 * one + one / 2) << w;
    }
    // The text on the stage is still cached: drawing it again sets nothing.
    auto misses = c.text->misses();
    c.frame();
    EXPECT_EQ(c.text->misses(), misses);

    // A budget smaller than one frame's texts keeps that frame's texts.
    c.text->setCacheBudget(1);
    c.frame();
    EXPECT_EQ(c.text->cacheSize(), 1u);
}

// Unbounded by a figure of its own, the cache holds what the pages about the
// one shown need: a few times the bytes a frame shows, not every text met.
TEST(Renderer, TextCacheHoldsAFewFramesOfTexts) {
    Canvas c(1400, 400);
    auto t = label("بِسْمِ", 160, 1400);
    c.stage.addChild(t);
    c.frame();
    size_t one = c.text->cacheBytes();
    ASSERT_GT(sdl::TextEngine::kPagesHeld * one, sdl::TextEngine::kMinCacheBudget) << "texts big enough to tell";
    for (const char* w : {"اللَّهِ", "رَبِّ", "مَالِكِ", "يَوْمِ", "الدِّينِ", "نَعْبُدُ", "نَسْتَعِينُ", "الصِّرَاطَ"}) {
        t->setText(w);
        c.frame();
        EXPECT_LE(c.text->cacheBytes(), sdl::TextEngine::kPagesHeld * one * 3 / 2) << w;
    }
    EXPECT_EQ(differsFromAFreshDrawing(c), 0);
}

// Faces opened at many sizes are closed once unused, beyond a few; a text set
// again with a face opened anew has the same pixels.
TEST(Renderer, UnusedFontFacesCloseAndOpenAgainTheSame) {
    Canvas c(500, 200);
    auto t = label("بِسْمِ اللَّهِ", 40, 500);
    c.stage.addChild(t);
    c.frame();
    SDL_Surface* copy = SDL_DuplicateSurface(c.surface);
    for (int px = 20; px < 60; px += 2) {
        t->def.size = px;
        t->setText("بِسْمِ اللَّهِ");
        c.frame();
        EXPECT_LE(c.text->openFaces(), sdl::TextEngine::kMaxFaces + 2) << px;
    }
    c.text->clearCache();
    t->def.size = 40;
    t->setText("بِسْمِ اللَّهِ");
    c.frame();
    int differ = 0;
    for (int y = 0; y < c.surface->h; ++y)
        for (int x = 0; x < c.surface->w; ++x)
            differ += c.at(x, y) !=
                      reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(copy->pixels) + y * copy->pitch)[x];
    SDL_FreeSurface(copy);
    EXPECT_EQ(differ, 0);
}

// Vector art copied from its texture lands on exactly the pixels that drawing
// it in place gives: plates with strokes, polygons, lines and ellipses, at
// fractional places and scales, met again at other places, and translucent
// art (drawn in place) over them.
TEST(Renderer, ArtFromItsTextureMatchesArtDrawnInPlace) {
    auto art = [] {
        auto s = std::make_shared<Shape>();
        ShapeItem r;
        r.w = 170;
        r.h = 115;
        r.radius = 20;
        r.fill = 0xFFF4EBD0;
        r.stroke = 0xFF1E5E3A;
        r.strokeWidth = 3;
        s->items.push_back(r);
        ShapeItem e;
        e.type = ShapeItem::Type::Ellipse;
        e.x = 20;
        e.y = 15;
        e.w = 61.3;
        e.h = 40;
        e.fill = 0xFF2E86DE;
        e.stroke = 0xFFFFFFFF;
        e.strokeWidth = 2.5;
        s->items.push_back(e);
        ShapeItem p;
        p.type = ShapeItem::Type::Polygon;
        p.points = {100, 20, 150.5, 55.25, 100, 90, 115, 55};
        p.fill = 0xFFE74C3C;
        s->items.push_back(p);
        ShapeItem l;
        l.type = ShapeItem::Type::Line;
        l.points = {10, 105, 80.7, 98.2, 160, 108};
        l.stroke = 0xFF000000;
        l.strokeWidth = 4;
        s->items.push_back(l);
        return s;
    };
    struct Place {
        double x, y, scale;
    } places[] = {{10, 10, 1},     {210.5, 10.25, 1},   {410, 10, 1.37}, {10.5, 210.25, 1},
                  {210, 210, 0.8}, {410.37, 230.91, 1}, {250, 300, 1},   {480.5, 300.25, 1}};
    Canvas cached(700, 450), direct(700, 450);
    for (auto* c : {&cached, &direct}) {
        for (auto& p : places) {
            auto s = art();
            s->x = p.x;
            s->y = p.y;
            s->scaleX = s->scaleY = p.scale;
            c->stage.addChild(s);
        }
        auto veil = art();
        veil->alpha = 0.5;
        veil->x = 300;
        veil->y = 150;
        c->stage.addChild(veil);
    }
    // Art is put into a texture the second time it is met: draw three frames.
    for (int i = 0; i < 3; ++i) {
        cached.draw->invalidate();
        cached.frame();
    }
    EXPECT_GT(cached.draw->artBytes(), 0u);
    // The same stage drawn once, every shape in place.
    direct.frame();
    EXPECT_EQ(direct.draw->artBytes(), 0u);
    int differ = 0;
    for (int y = 0; y < 450; ++y)
        for (int x = 0; x < 700; ++x) differ += cached.at(x, y) != direct.at(x, y);
    EXPECT_EQ(differ, 0);
}

// A settled frame sets, ahead, the texts of the frames beside the one a
// stopped clip shows (the next and the previous page), so that turning to one
// sets no text in its first frame.
TEST(Renderer, SettledFramesSetTheTextsOfTheNeighbouringFramesAhead) {
    fixture::PackBuilder b;
    b.pack.fonts["latin"] = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    b.clip("Root");
    auto& pager = b.clip("Pager", 3);
    b.text("t1", "first page");
    auto& page2 = b.clip("Page2");
    b.text("t2", "second page");
    b.place(page2, "t2", "label");
    b.text("t3", "third page");
    b.place(pager, "t1", "a", 1, 1);
    b.place(pager, "Page2", "b", 2, 2);
    b.place(pager, "t3", "c", 3, 3);
    b.place(b.pack.symbols["Root"], "Pager", "pager");
    fixture::TestRuntime rt(b.pack);
    rt.start();
    auto* clip = rt->root()->child<MovieClip>("pager");
    ASSERT_NE(clip, nullptr);
    clip->gotoAndStop(1);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        sdl::TextEngine text(renderer, rt.pack);
        sdl::Renderer draw(renderer, rt.pack, text);
        draw.setLookaheadMs(1000);
        auto frame = [&] {
            draw.drawStage(rt->stage(), 0xFFFFFFFF);
            draw.endFrame();
        };
        frame();  // sets the first page's text
        EXPECT_EQ(text.misses(), 1u);
        EXPECT_FALSE(text.contains(rt.pack.symbols["t2"].text));
        frame();  // settled: the next page's text is set ahead
        EXPECT_TRUE(text.contains(rt.pack.symbols["t2"].text));
        EXPECT_FALSE(text.contains(rt.pack.symbols["t3"].text)) << "two frames away";

        clip->gotoAndStop(2);
        auto misses = text.misses();
        frame();
        EXPECT_EQ(text.misses(), misses) << "the second page's first frame set a text";
        frame();  // and now the third page's, and the first is still there
        EXPECT_TRUE(text.contains(rt.pack.symbols["t3"].text));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

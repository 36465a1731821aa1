// Text through SDL2_ttf and HarfBuzz: shaping of Arabic with vowel signs,
// Urdu and Hindi, the order of mixed runs, alignment in the box, and the cache.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <hb.h>

#include "core/DisplayObject.h"
#include "sdl/TextEngine.h"

using namespace rt;
using rt::sdl::TextEngine;

namespace {

const char* kAmiriQuran = "/usr/share/fonts/opentype/fonts-hosny-amiri/AmiriQuran.ttf";
const char* kNastaliq = "/usr/share/fonts/truetype/noto/NotoNastaliqUrdu-Regular.ttf";
const char* kDevanagari = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
const char* kLatin = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

Pack fontPack() {
    Pack p;
    p.fonts = {{"arabic", kAmiriQuran}, {"urdu", kNastaliq}, {"hindi", kDevanagari}, {"latin", kLatin}};
    return p;
}

// Sum of each character's width when set alone (no joining, marks with
// whatever advance they have on their own).
int isolatedSum(TTF_Font* f, const std::string& utf8, bool rtl, const std::string& script) {
    int sum = 0;
    for (char32_t c : toU32(utf8)) sum += TextEngine::runWidth(f, toUtf8(std::u32string(1, c)), rtl, script);
    return sum;
}

struct Ink {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int count = 0;
};
Ink inkOf(SDL_Surface* s) {
    Ink k;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
            if ((p >> 24) > 128) {
                ++k.count;
                k.left = std::min(k.left, x);
                k.right = std::max(k.right, x);
                k.top = std::min(k.top, y);
                k.bottom = std::max(k.bottom, y);
            }
        }
    return k;
}

TextDef def(const std::string& text, const std::string& font, double size) {
    TextDef d;
    d.text = text;
    d.font = font;
    d.size = size;
    return d;
}

}  // namespace

class Shaping : public ::testing::Test {
protected:
    Pack pack = fontPack();
    TextEngine engine{nullptr, pack};
};

TEST_F(Shaping, ArabicWithVowelSignsIsSetByHarfBuzz) {
    ASSERT_TRUE(engine.shaping()) << "SDL_ttf here does not shape with HarfBuzz";
    TTF_Font* f = engine.font("arabic", 64, "Arab");
    ASSERT_NE(f, nullptr) << "Amiri Quran is missing (fonts-hosny-amiri)";
    const std::string bismi = "بِسْمِ";  // beh kasra seen sukun meem kasra
    const std::string bare = "بسم";
    int shaped = TextEngine::runWidth(f, bismi, true, "Arab");
    int isolated = isolatedSum(f, bismi, true, "Arab");
    EXPECT_GT(shaped, 0);
    // Joined letters and marks that take no advance of their own.
    EXPECT_LT(shaped, isolated);
    EXPECT_LT(TextEngine::runWidth(f, bare, true, "Arab"), isolatedSum(f, bare, true, "Arab"));
    // The vowel signs sit on the letters: the word is about as wide as without them.
    EXPECT_NEAR(shaped, TextEngine::runWidth(f, bare, true, "Arab"), 0.25 * shaped);

    // And they are drawn: more ink, some of it above the bare word's (the sukun).
    double w, h;
    SDL_Surface* withMarks = engine.renderSurface(def(bismi, "arabic", 64), w, h);
    SDL_Surface* without = engine.renderSurface(def(bare, "arabic", 64), w, h);
    ASSERT_TRUE(withMarks && without);
    Ink a = inkOf(withMarks), b = inkOf(without);
    EXPECT_LT(a.top, b.top);
    EXPECT_GE(a.bottom, b.bottom);
    EXPECT_GT(a.count, b.count + 50);
    SDL_FreeSurface(withMarks);
    SDL_FreeSurface(without);
}

TEST_F(Shaping, UrduAndHindiJoinAndFormConjuncts) {
    struct Case {
        const char* font;
        const char* script;
        bool rtl;
        const char* text;
    } cases[] = {
        {"urdu", "Arab", true, "قاعدہ"},   {"urdu", "Arab", true, "بچوں"},
        {"hindi", "Deva", false, "क्ष"},  // ka virama ssa: one conjunct
        {"hindi", "Deva", false, "श्रद्धा"}, {"arabic", "Arab", true, "الرَّحْمَٰنِ"},
    };
    for (auto& c : cases) {
        TTF_Font* f = engine.font(c.font, 56, c.script);
        ASSERT_NE(f, nullptr) << c.font;
        int shaped = TextEngine::runWidth(f, c.text, c.rtl, c.script);
        EXPECT_GT(shaped, 0) << c.text;
        EXPECT_LT(shaped, isolatedSum(f, c.text, c.rtl, c.script)) << c.text;
    }
}

TEST(TextRuns, MixedTextIsCutByScriptAndPutInVisualOrder) {
    struct Case {
        const char* text;
        TextDirection dir;
        bool baseRtl;
        std::vector<std::string> visual;  // runs, left to right
    } cases[] = {
        {"Hello", TextDirection::Auto, false, {"Hello"}},
        {"قاعدہ", TextDirection::Auto, true, {"قاعدہ"}},
        // Digits read left to right inside right-to-left text.
        {"صفحہ 12 کا", TextDirection::Auto, true, {"کا", "12", "صفحہ "}},
        {"Play العربية now", TextDirection::Auto, false, {"Play ", "العربية", " now"}},
        {"Play العربية now", TextDirection::RightToLeft, true, {" now", "العربية", "Play "}},
        {"हिंदी اردو", TextDirection::Auto, false, {"हिंदी ", "اردو"}},
        // A sign of the verse keeps the number that follows it.
        {"وَٱلۡعَصۡرِ ۝١", TextDirection::Auto, true, {"۝١", "وَٱلۡعَصۡرِ"}},
        {"فَٱتَّقُونِ ۝٤١ ب", TextDirection::RightToLeft, true, {"ب", "۝٤١", "فَٱتَّقُونِ"}},
        {"(۝١٢)", TextDirection::Auto, false, {"(", "۝١٢", ")"}},
    };
    for (auto& c : cases) {
        bool rtl = false;
        auto runs = rt::sdl::visualOrder(rt::sdl::itemize(toU32(c.text), c.dir, rtl));
        EXPECT_EQ(rtl, c.baseRtl) << c.text;
        std::vector<std::string> got;
        for (auto& r : runs) got.push_back(toUtf8(r.text));
        // The spaces at run edges go with one side or the other; compare trimmed.
        auto trim = [](std::string s) {
            while (!s.empty() && s.front() == ' ') s.erase(s.begin());
            while (!s.empty() && s.back() == ' ') s.pop_back();
            return s;
        };
        ASSERT_EQ(got.size(), c.visual.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(trim(got[i]), trim(c.visual[i])) << c.text << " run " << i;
    }
}

TEST_F(Shaping, TextIsAlignedInsideItsBox) {
    struct Case {
        TextAlign align;
        int expectLeft, expectRight;  // where the ink should be, roughly
    };
    TextDef d = def("Hello", "latin", 40);
    d.width = 600;
    double tw, th;
    engine.measure(d, tw, th);
    ASSERT_GT(tw, 50);
    ASSERT_LT(tw, 300);
    for (Case c : {Case{TextAlign::Left, 0, int(tw)}, Case{TextAlign::Center, int((600 - tw) / 2), int((600 + tw) / 2)},
                   Case{TextAlign::Right, int(600 - tw), 600}}) {
        d.align = c.align;
        double w, h;
        SDL_Surface* s = engine.renderSurface(d, w, h);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, 600);
        Ink k = inkOf(s);
        EXPECT_NEAR(k.left, c.expectLeft, 8) << int(c.align);
        EXPECT_NEAR(k.right, c.expectRight, 8) << int(c.align);
        SDL_FreeSurface(s);
    }
}

TEST_F(Shaping, LongTextBreaksAtSpacesToFitTheBox) {
    TextDef d = def("one two three four five six seven eight nine ten", "latin", 40);
    double oneLineW, oneLineH;
    engine.measure(d, oneLineW, oneLineH);
    d.width = 300;
    double w, h;
    engine.measure(d, w, h);
    EXPECT_LE(w, 300);
    EXPECT_GE(h, 3 * oneLineH - 1);
}

TEST(TextCache, RendersOnceAndReusesTheTexture) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(r, nullptr);
    Pack pack = fontPack();
    {
        TextEngine engine(r, pack);
        TextDef d = def("بِسْمِ اللَّهِ", "arabic", 48);
        const auto& first = engine.render(d);
        ASSERT_NE(first.texture, nullptr);
        EXPECT_GT(first.textW, 0);
        SDL_Texture* tex = first.texture;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(engine.render(d).texture, tex);
        EXPECT_EQ(engine.misses(), 1u);
        EXPECT_EQ(engine.hits(), 5u);
        // A change of text, colour, size or box width is a new rendering.
        TextDef c = d;
        c.color = 0xFFFF0000;
        TextDef s = d;
        s.size = 50;
        TextDef w = d;
        w.width = 500;
        TextDef t = d;
        t.text = "بِسْمِ";
        for (auto* x : {&c, &s, &w, &t}) EXPECT_NE(engine.render(*x).texture, tex);
        EXPECT_EQ(engine.misses(), 5u);
        EXPECT_EQ(engine.cacheSize(), 5u);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// The font sets a verse number inside the sign of the verse when the sign
// and its digits are shaped together: the digits take their small forms with
// no advance of their own, drawn over the sign, one cluster on the page. The
// run that the engine makes for them is shaped here by HarfBuzz, and measured
// through SDL_ttf as the engine draws it.
TEST_F(Shaping, SignOfTheVerseIsShapedWithItsNumberAsOneCluster) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(kAmiriQuran);
    ASSERT_NE(blob, nullptr) << "Amiri Quran is missing (fonts-hosny-amiri)";
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    TTF_Font* ttf = engine.font("arabic", 64, "Arab");
    ASSERT_NE(ttf, nullptr);
    int signAlone = TextEngine::runWidth(ttf, "\u06DD", true, "Arab");
    for (const char* text :
         {"قُلۡ هُوَ ٱللَّهُ أَحَدٌ ۝١", "وَإِيَّـٰيَ فَٱتَّقُونِ ۝٤١",
          "ٱلۡعَٰلَمِينَ ۝٢٨٦"}) {
        bool rtl = false;
        auto runs = rt::sdl::itemize(toU32(text), TextDirection::Auto, rtl);
        const rt::sdl::TextRun* sign = nullptr;
        for (auto& r : runs)
            if (r.text.find(U'\u06DD') != std::u32string::npos) sign = &r;
        ASSERT_NE(sign, nullptr) << text;
        std::u32string whole = toU32(text);
        ASSERT_EQ(sign->text, whole.substr(whole.find(U'\u06DD'))) << text;

        hb_buffer_t* buf = hb_buffer_create();
        std::string utf8 = toUtf8(sign->text);
        hb_buffer_add_utf8(buf, utf8.c_str(), int(utf8.size()), 0, int(utf8.size()));
        hb_buffer_set_direction(buf, sign->rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buf, HB_SCRIPT_ARABIC);
        hb_shape(font, buf, nullptr, 0);
        unsigned n = 0;
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        EXPECT_EQ(n, sign->text.size()) << text;  // the sign and one glyph per digit
        int advancing = 0;
        for (unsigned i = 0; i < n; ++i) advancing += pos[i].x_advance != 0;
        EXPECT_EQ(advancing, 1) << text;  // only the sign takes room
        hb_buffer_destroy(buf);

        EXPECT_EQ(TextEngine::runWidth(ttf, utf8, sign->rtl, sign->script), signAlone) << text;
    }
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
}

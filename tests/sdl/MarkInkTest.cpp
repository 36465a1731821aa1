// Every mark a reader must see in the built book (vowel signs, sukun, shadda,
// madda, tanween, small letters, signs of stopping) keeps most of its ink clear
// of every other glyph of its text. Each text is set by the program's own text
// engine (its runs, fonts and sizes), each run shaped with HarfBuzz as SDL_ttf
// shapes it, and each glyph rasterised alone by FreeType; a mark's visible share
// is the part of its ink that no other glyph's ink covers. Skipped when the pack
// has not been built.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/PackLoader.h"
#include "core/DisplayObject.h"
#include "sdl/TextEngine.h"

using namespace rt;

namespace {

namespace fs = std::filesystem;

// A glyph's coverage, placed on the text's surface.
struct GlyphInk {
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<unsigned char> alpha;
    bool mark = false;
    unsigned cluster = 0;  // byte offset of the glyph's character in the run
    unsigned at(int x, int y) const {
        x -= left;
        y -= top;
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : alpha[size_t(y) * size_t(w) + size_t(x)];
    }
};

// One mark's measurement.
struct MarkShare {
    double visible = 1;  // 0..1
    std::string word, mark, text;
};

class Shaper {
public:
    Shaper() { FT_Init_FreeType(&lib_); }
    ~Shaper() {
        for (auto& [k, f] : fonts_) {
            hb_font_destroy(f.hb);
            FT_Done_Face(f.ft);
        }
        FT_Done_FreeType(lib_);
    }
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    // The run's glyphs as SDL_ttf draws them: its size set as points at 72 dpi,
    // the default hinting, one glyph at a time.
    std::vector<GlyphInk> glyphs(const sdl::TextEngine::PlacedRun& run) {
        std::vector<GlyphInk> out;
        auto* f = font(run.fontPath, run.px);
        if (!f) return out;
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
        hb_buffer_add_utf8(buf, run.utf8.c_str(), int(run.utf8.size()), 0, int(run.utf8.size()));
        hb_buffer_set_direction(buf, run.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buf, hb_script_from_string(run.script.c_str(), -1));
        hb_buffer_guess_segment_properties(buf);
        hb_shape(f->hb, buf, nullptr, 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        double pen = run.x;
        for (unsigned i = 0; i < n; ++i) {
            double gx = pen + pos[i].x_offset / 64.0, gy = run.baseline - pos[i].y_offset / 64.0;
            pen += pos[i].x_advance / 64.0;
            if (FT_Load_Glyph(f->ft, info[i].codepoint, FT_LOAD_DEFAULT) != 0) continue;
            if (FT_Render_Glyph(f->ft->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
            const FT_Bitmap& bm = f->ft->glyph->bitmap;
            GlyphInk g;
            g.left = int(std::lround(gx)) + f->ft->glyph->bitmap_left;
            g.top = int(std::lround(gy)) - f->ft->glyph->bitmap_top;
            g.w = int(bm.width);
            g.h = int(bm.rows);
            g.alpha.resize(size_t(g.w) * size_t(g.h));
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x)
                    g.alpha[size_t(y) * size_t(g.w) + size_t(x)] = bm.buffer[y * bm.pitch + x];
            g.cluster = info[i].cluster;
            g.mark = isMark(run.utf8, g.cluster);
            out.push_back(std::move(g));
        }
        hb_buffer_destroy(buf);
        return out;
    }

private:
    struct Font {
        FT_Face ft = nullptr;
        hb_font_t* hb = nullptr;
    };
    Font* font(const std::string& path, int px) {
        auto key = std::make_pair(path, px);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return &it->second;
        Font f;
        if (FT_New_Face(lib_, path.c_str(), 0, &f.ft) != 0) return nullptr;
        FT_Set_Char_Size(f.ft, 0, px * 64, 0, 0);
        f.hb = hb_ft_font_create_referenced(f.ft);
        return &fonts_.emplace(key, f).first->second;
    }
    static bool isMark(const std::string& utf8, unsigned at) {
        char32_t c = firstChar(utf8, at);
        return hb_unicode_general_category(hb_unicode_funcs_get_default(), c) ==
               HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK;
    }

    FT_Library lib_ = nullptr;
    std::map<std::pair<std::string, int>, Font> fonts_;

public:
    static char32_t firstChar(const std::string& utf8, unsigned at) {
        std::u32string u = toU32(utf8.substr(at, 4));
        return u.empty() ? 0 : u[0];
    }
};

// The share of the mark's ink that lies clear of every other glyph: farther
// than `gap` pixels from its ink, so that a mark run into another reads as
// hidden as one drawn under it.
double visibleShare(const GlyphInk& m, const std::vector<GlyphInk>& all, int gap) {
    std::vector<const GlyphInk*> near;
    for (auto& o : all)
        if (&o != &m && o.left - gap < m.left + m.w && m.left < o.left + o.w + gap && o.top - gap < m.top + m.h &&
            m.top < o.top + o.h + gap)
            near.push_back(&o);
    double ink = 0, seen = 0;
    for (int y = m.top; y < m.top + m.h; ++y)
        for (int x = m.left; x < m.left + m.w; ++x) {
            unsigned a = m.at(x, y);
            if (!a) continue;
            unsigned cover = 0;
            for (auto* o : near)
                for (int dy = -gap; dy <= gap; ++dy)
                    for (int dx = -gap; dx <= gap; ++dx) cover = std::max(cover, o->at(x + dx, y + dy));
            ink += a;
            seen += a * (255.0 - cover) / 255.0;
        }
    return ink > 0 ? seen / ink : 1;
}

std::string wordAround(const std::string& utf8, unsigned at) {
    size_t b = utf8.rfind(' ', at), e = utf8.find(' ', at);
    b = b == std::string::npos ? 0 : b + 1;
    return utf8.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// The clearance a mark needs at a size: a gap the eye sees on a phone, two
// pixels at the book's usual sizes.
int gapFor(int px) { return std::max(1, int(std::lround(px / 30.0))); }

// Every mark of every Arabic-script text of the pack.
std::vector<MarkShare> measure(const Pack& pack) {
    sdl::TextEngine engine(nullptr, pack);
    Shaper shaper;
    std::vector<MarkShare> out;
    std::map<std::string, bool> seen;  // one measurement per text, font, size and box
    for (auto& [id, s] : pack.symbols) {
        if (s.kind != SymbolKind::Text || s.text.text.empty()) continue;
        for (auto& run : engine.placedRuns(s.text)) {
            if (run.script != "Arab") continue;
            std::string key = run.utf8 + "|" + run.fontPath + "|" + std::to_string(run.px);
            if (!seen.emplace(key, true).second) continue;
            auto glyphs = shaper.glyphs(run);
            for (auto& g : glyphs) {
                if (!g.mark || g.w == 0) continue;
                char32_t c = Shaper::firstChar(run.utf8, g.cluster);
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
                out.push_back({visibleShare(g, glyphs, gapFor(run.px)), wordAround(run.utf8, g.cluster), code,
                               id + " " + fs::path(run.fontPath).stem().string() + " " + std::to_string(run.px)});
            }
        }
    }
    return out;
}

}  // namespace

TEST(BuiltPackMarks, EveryMarkShowsMostOfItsInk) {
    const std::string dir = std::string(TIRAVEL_BINARY_DIR) + "/pack";
    if (!fs::exists(dir + "/book.json")) GTEST_SKIP() << "no pack at " << dir << " (build the content_pack target)";
    Pack pack = loadPack(dir);
    auto marks = measure(pack);
    ASSERT_GT(marks.size(), 1000u);
    // Set from the book: in the font it had before, the kasra in the jeem's bowl of
    // yalij showed 28%, the two maddas of alif-lam-meem 34% and 49%, the fatha
    // before an alif madda 30-43%; in its Quran font now the least is 48%.
    constexpr double least = 0.45;
    std::sort(marks.begin(), marks.end(), [](auto& a, auto& b) { return a.visible < b.visible; });
    std::ostringstream bad;
    size_t faults = 0;
    for (auto& m : marks)
        if (m.visible < least) {
            ++faults;
            bad << "\n  " << int(m.visible * 100) << "% of " << m.mark << " in " << m.word << " (" << m.text << ")";
        }
    RecordProperty("least_share", std::to_string(marks.front().visible));
    EXPECT_EQ(faults, 0u) << faults << " marks show less than " << int(least * 100) << "% of their ink:" << bad.str();
}

/*
 * Shapes a run of text into separately drawn glyphs, shifts the marks that crowd a neighbouring
 * letter, and paints the result onto a surface. GlyphRaster::glyphs returns a vector of GlyphInk,
 * clearMarks changes positions in it, and drawGlyphs copies it out, so moves count only when made
 * between the other two. Nearness is judged through contact, pixel by pixel on drawn ink, both to
 * find a crowded mark and to try a new place for it.
 */
#include "sdl/MarkClearance.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace rt::sdl {

namespace {

constexpr unsigned kInk = 128;  // coverage that counts as ink

// Growing one box by `by` keeps this in step with the pixel test in contact: with by = 2, a box
// starting at 10 is near one whose last column is 8, but not one ending at 7.
bool boxesNear(const GlyphInk& a, const GlyphInk& b, int by) {
    return a.left - by < b.left + b.w && b.left - by < a.left + a.w && a.top - by < b.top + b.h &&
           b.top - by < a.top + a.h;
}

// Decodes the character that starts at `at`; bytes past the end read as 0, so a cut-off sequence
// still gives a value. D9 8E becomes 0x19 << 6 | 0x0E = U+064E.
char32_t charAt(const std::string& utf8, unsigned at) {
    auto b = [&](unsigned i) { return i < utf8.size() ? char32_t(static_cast<unsigned char>(utf8[i])) : 0; };
    char32_t c = b(at);
    if (c < 0x80) return c;
    if ((c & 0xE0) == 0xC0) return (c & 0x1F) << 6 | (b(at + 1) & 0x3F);
    if ((c & 0xF0) == 0xE0) return (c & 0x0F) << 12 | (b(at + 1) & 0x3F) << 6 | (b(at + 2) & 0x3F);
    return (c & 0x07) << 18 | (b(at + 1) & 0x3F) << 12 | (b(at + 2) & 0x3F) << 6 | (b(at + 3) & 0x3F);
}

bool isMark(const std::string& utf8, unsigned at) {
    return hb_unicode_general_category(hb_unicode_funcs_get_default(), charAt(utf8, at)) ==
           HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK;
}

// The byte offset of the letter a mark at `at` sits on: the nearest character
// before it that is not a mark.
unsigned letterOf(const std::string& utf8, unsigned at) {
    unsigned b = at;
    while (b > 0) {
        --b;
        while (b > 0 && (static_cast<unsigned char>(utf8[b]) & 0xC0) == 0x80) --b;
        if (!isMark(utf8, b)) return b;
    }
    // With nothing but marks before it, a mark counts as its own letter.
    return at;
}

// The glyphs `m` comes near, with the pixels near each.
std::map<size_t, int> touched(const std::vector<GlyphInk>& glyphs, size_t m, int reach) {
    std::map<size_t, int> out;
    for (size_t j = 0; j < glyphs.size(); ++j)
        if (int n = j != m ? contact(glyphs[m], glyphs[j], reach) : 0) out[j] = n;
    return out;
}

}  // namespace

int contact(const GlyphInk& m, const GlyphInk& o, int reach) {
    if (&m == &o || !boxesNear(m, o, reach)) return 0;
    int n = 0;
    for (int y = m.top; y < m.top + m.h; ++y)
        for (int x = m.left; x < m.left + m.w; ++x) {
            if (m.at(x, y) < kInk) continue;
            bool t = false;
            for (int dy = -reach; dy <= reach && !t; ++dy)
                for (int dx = -reach; dx <= reach && !t; ++dx) t = o.at(x + dx, y + dy) >= kInk;
            n += t;
        }
    return n;
}

namespace {

// Moves glyph `i` to the nearest place, within `limit` pixels, where it is
// `reach` clear of every other letter and nearer nothing than it was; false
// (and left in place) when there is none.
bool moveClear(std::vector<GlyphInk>& glyphs, size_t i, int reach, int limit) {
    GlyphInk& m = glyphs[i];
    auto before = touched(glyphs, i, reach);
    // Away from its letter first: up for a mark above it, down for one below.
    int away = -1;
    // y grows downward, so -1 is up, which also holds when no glyph of the letter is found.
    for (auto& g : glyphs)
        if (!g.mark && g.cluster == m.letter && m.top + m.h / 2 > g.top + g.h / 2) away = 1;
    const int top = m.top, left = m.left;
    // At one distance, straight up or down before sideways.
    for (int d = 1; d <= limit; ++d) {
        const int steps[][2] = {{0, away * d}, {0, -away * d}, {d, 0},         {-d, 0},
                                {d, away * d}, {-d, away * d}, {d, -away * d}, {-d, -away * d}};
        for (auto& s : steps) {
            m.left = left + s[0];
            m.top = top + s[1];
            auto now = touched(glyphs, i, reach);
            // A place fits when whatever is still near belongs to the mark's own letter, was near
            // before and is no nearer by count: 5 pixels may stay 5 or drop, but not become 6.
            if (std::all_of(now.begin(), now.end(), [&](auto& t) {
                    auto was = before.find(t.first);
                    return glyphs[t.first].letter == m.letter && was != before.end() && t.second <= was->second;
                }))
                return true;
        }
    }
    m.top = top;
    m.left = left;
    return false;
}

}  // namespace

bool clearMarks(std::vector<GlyphInk>& glyphs, int px) {
    bool moved = false;
    // Marks are settled in run order, each against the places already given to those before it.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (!glyphs[i].mark || glyphs[i].w == 0) continue;
        // The full clearance where the font leaves room for it, else as much as it leaves.
        for (int reach = clearReach(px); reach >= kLeastReach; --reach) {
            // At 60 px, reach goes 3, then 2, with moves of up to 10 px; a mark already clear at
            // the smaller reach stays where it is.
            auto near = touched(glyphs, i, reach);
            if (std::none_of(near.begin(), near.end(),
                             [&](auto& t) { return glyphs[t.first].letter != glyphs[i].letter; }))
                break;
            if (moveClear(glyphs, i, reach, clearanceLimit(px))) {
                moved = true;
                break;
            }
        }
    }
    return moved;
}

void drawGlyphs(SDL_Surface* out, const std::vector<GlyphInk>& glyphs, unsigned rgb) {
    SDL_LockSurface(out);
    for (auto& g : glyphs)
        for (int y = 0; y < g.h; ++y) {
            int dy = g.top + y;
            if (dy < 0 || dy >= out->h) continue;
            auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + dy * out->pitch);
            for (int x = 0; x < g.w; ++x) {
                int dx = g.left + x;
                Uint32 a = g.alpha[size_t(y) * size_t(g.w) + size_t(x)];
                // Coverage is kept as alpha and the stronger one wins, so overlapping glyphs
                // neither add up nor depend on their order.
                if (dx < 0 || dx >= out->w || a <= (dst[dx] >> 24)) continue;
                dst[dx] = a << 24 | (rgb & 0xFFFFFF);
            }
        }
    SDL_UnlockSurface(out);
}

GlyphRaster::GlyphRaster() { FT_Init_FreeType(&lib_); }

GlyphRaster::~GlyphRaster() {
    for (auto& [path, face] : faces_) FT_Done_Face(face);
    if (lib_) FT_Done_FreeType(lib_);
}

std::vector<GlyphInk> GlyphRaster::glyphs(const std::string& fontPath, int px, const std::string& utf8, bool rtl,
                                          const std::string& script, int x, int baseline) {
    std::vector<GlyphInk> out;
    if (!lib_) return out;
    auto it = faces_.find(fontPath);
    if (it == faces_.end()) {
        FT_Face f = nullptr;
        if (FT_New_Face(lib_, fontPath.c_str(), 0, &f) != 0) return out;
        it = faces_.emplace(fontPath, f).first;
    }
    FT_Face face = it->second;
    // Set on each call because the cached face may hold another run's size, and ahead of the
    // HarfBuzz font, which takes its scale from the face.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(px) * 64, 0, 0) != 0) return out;
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(font, FT_LOAD_DEFAULT);  // hinted advances, as SDL_ttf asks
    hb_buffer_t* buf = hb_buffer_create();
    // Gives each mark its own byte offset rather than its base letter's; isMark and letterOf
    // depend on that.
    hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
    hb_buffer_add_utf8(buf, utf8.c_str(), int(utf8.size()), 0, int(utf8.size()));
    hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, hb_script_from_string(script.c_str(), -1));
    hb_buffer_guess_segment_properties(buf);
    hb_shape(font, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    // Positions in 26.6 fixed point, each glyph at the pixel its position falls in.
    auto floorPx = [](long v) { return int(v >= 0 ? v / 64 : -((-v + 63) / 64)); };
    long pen = long(x) * 64;
    for (unsigned i = 0; i < n; ++i) {
        // HarfBuzz offsets point up and surface rows go down, hence the negation; a y_offset of 70
        // floors from -70/64 to 2 pixels above the baseline.
        int gx = floorPx(pen + pos[i].x_offset), gy = baseline + floorPx(-long(pos[i].y_offset));
        // Advanced before the glyph is loaded, so one that fails to load still takes up its width.
        pen += pos[i].x_advance;
        if (FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_DEFAULT) != 0) continue;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
        // The bitmap lives in the face's one glyph slot and is gone at the next load, so it is
        // copied.
        const FT_Bitmap& bm = face->glyph->bitmap;
        GlyphInk g;
        g.left = gx + face->glyph->bitmap_left;
        g.top = gy - face->glyph->bitmap_top;
        g.w = int(bm.width);
        g.h = int(bm.rows);
        g.alpha.resize(size_t(g.w) * size_t(g.h));
        for (int y = 0; y < g.h; ++y)
            for (int x2 = 0; x2 < g.w; ++x2)
                g.alpha[size_t(y) * size_t(g.w) + size_t(x2)] = bm.buffer[y * bm.pitch + x2];
        g.cluster = info[i].cluster;
        g.mark = isMark(utf8, g.cluster);
        g.letter = g.mark ? letterOf(utf8, g.cluster) : g.cluster;
        out.push_back(std::move(g));
    }
    hb_buffer_destroy(buf);
    hb_font_destroy(font);
    return out;
}

}  // namespace rt::sdl

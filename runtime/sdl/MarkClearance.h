#pragma once
// The glyphs of one shaped run, each rasterised alone as SDL_ttf draws it
// (HarfBuzz shaping, FreeType with its default hinting, the size set as points
// at 72 dpi), and the pass that moves a mark clear where the font lets it touch
// a letter or mark of a neighbouring letter (a shadda run into the madda line
// of the alif after it, a sukun against the small sad of an alif wasla).
#include <map>
#include <string>
#include <vector>

struct SDL_Surface;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace rt::sdl {

// One glyph's coverage, placed on the run's surface.
struct GlyphInk {
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<unsigned char> alpha;
    bool mark = false;     // a non-spacing mark
    unsigned cluster = 0;  // byte offset of the glyph's character in the run
    unsigned letter = 0;   // byte offset of the letter it belongs to (its own for a letter)
    unsigned at(int x, int y) const {
        x -= left;
        y -= top;
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : alpha[size_t(y) * size_t(w) + size_t(x)];
    }
};

// Pixels of `m`'s ink (half coverage or more) that lie within `reach` pixels
// of ink of `o`: touching it, or so near that the soft edges run together.
int contact(const GlyphInk& m, const GlyphInk& o, int reach);

// How near two glyphs' ink may come before they read as one: nearer than two
// clear pixels between them, at any size, their soft edges run together.
constexpr int kLeastReach = 2;
// The clearance a mark is given where the font leaves room: the least to
// 44 px, one pixel more from 45 px and each 30 px after.
inline int clearReach(int px) { return 1 + (px < 45 ? 1 : (px + 15) / 30); }
// How far a mark may move at a size: a small step beside a letter's height.
inline int clearanceLimit(int px) { return px / 6 > 2 ? px / 6 : 2; }

// Moves each mark that comes within clearReach of a glyph of another letter up,
// down or aside, by at most clearanceLimit, to the nearest place where it is
// that clear of every other letter and no nearer anything else; where the
// font leaves no such place, to one a pixel less clear, down to kLeastReach;
// a mark with no place at all stays. Returns whether any mark moved.
bool clearMarks(std::vector<GlyphInk>& glyphs, int px);

// Draws glyphs onto an ARGB8888 surface in one colour, merging by the stronger
// coverage.
void drawGlyphs(SDL_Surface* out, const std::vector<GlyphInk>& glyphs, unsigned rgb);

// FreeType faces by font file, and the rasterising of runs in them.
class GlyphRaster {
public:
    GlyphRaster();
    ~GlyphRaster();
    GlyphRaster(const GlyphRaster&) = delete;
    GlyphRaster& operator=(const GlyphRaster&) = delete;

    // The run's glyphs with its pen at (x, baseline); empty when the font
    // cannot be opened.
    std::vector<GlyphInk> glyphs(const std::string& fontPath, int px, const std::string& utf8, bool rtl,
                                 const std::string& script, int x, int baseline);

private:
    FT_Library lib_ = nullptr;
    std::map<std::string, FT_Face> faces_;
};

}  // namespace rt::sdl

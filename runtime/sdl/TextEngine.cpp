/*
 * Turns text definitions into measured lines, placed glyphs and cached textures. Text is cut into
 * runs of one script and one bidi level, the runs are put in visual order, each gets a font and a
 * width, and lines are broken by measuring. Measuring, placing and drawing all start from the same
 * layout, so their sizes and positions agree. Results are kept by key, and endFrame, called once
 * after each frame, advances the frame counter and then closes faces and drops entries the ended
 * frame did not use. A pointer or reference to a cached entry therefore holds only until that
 * entry is dropped.
 */
#include "sdl/TextEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/DisplayObject.h"

namespace rt::sdl {

namespace {

// Number and Neutral both borrow their script from nearby letters, but they stay apart because
// fontFor insists that a font has the digits and not the neutral characters.
enum class Cls { Arab, Deva, Latn, Number, Neutral };

Cls classify(char32_t c) {
    // Digits are tested first: the ranges 0660 to 0669 and 06F0 to 06F9 lie inside the Arabic
    // block below and would otherwise count as letters.
    if ((c >= U'0' && c <= U'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return Cls::Number;
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return Cls::Arab;
    if ((c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF)) return Cls::Deva;
    // D7 and F7 are the multiplication and division signs, which sit among the accented letters
    // and stay neutral.
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
        (c >= 0x00C0 && c <= 0x024F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF))
        return Cls::Latn;
    return Cls::Neutral;
}

const char* scriptName(Cls c) {
    switch (c) {
    case Cls::Arab: return "Arab";
    case Cls::Deva: return "Deva";
    default: return "Latn";
    }
}

// Fonts of the system, by script, when the pack gives none that has the glyphs.
const std::vector<std::string>& systemFonts(const std::string& script) {
    // The order is the preference: font takes the first file that opens, fontFor the first that
    // covers the run.
    static const std::vector<std::string> arab = {"/usr/share/fonts/opentype/fonts-hosny-amiri/AmiriQuran.ttf",
                                                  "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf",
                                                  "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
                                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    static const std::vector<std::string> deva = {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf"};
    static const std::vector<std::string> latn = {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    if (script == "Arab") return arab;
    if (script == "Deva") return deva;
    return latn;
}

// Keys into the pack's font table, in order of preference. A key the pack lacks gives an empty
// path, which the callers skip.
const std::vector<std::string>& packKeysFor(const std::string& script) {
    static const std::vector<std::string> arab = {"arabic", "quran", "urdu"};
    static const std::vector<std::string> deva = {"hindi", "devanagari"};
    static const std::vector<std::string> latn = {"latin"};
    if (script == "Arab") return arab;
    if (script == "Deva") return deva;
    return latn;
}

// Direction and script are state of the font object, and runs of different direction or script may
// share one. So this must come right before each sizing or drawing of a run, or the settings of
// another run apply.
void setShaping(TTF_Font* f, bool rtl, const std::string& script) {
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, script.c_str());
}

}  // namespace

namespace {

// The embedding level of every character, by the Unicode bidi algorithm;
// `baseRtl` gets the paragraph's direction.
std::vector<FriBidiLevel> embeddingLevels(const std::u32string& text, TextDirection dir, bool& baseRtl) {
    size_t n = text.size();
    // FRIBIDI_PAR_ON lets the text's first strong character decide the direction.
    FriBidiParType base = dir == TextDirection::RightToLeft   ? FRIBIDI_PAR_RTL
                          : dir == TextDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                              : FRIBIDI_PAR_ON;
    // Set first for the failure path below, which gives every character this direction's level; on
    // success the direction fribidi resolved replaces it.
    baseRtl = base == FRIBIDI_PAR_RTL;
    // Equal sizes let the text be read in place by fribidi instead of being copied.
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    fribidi_get_bidi_types(chars, FriBidiStrIndex(n), types.data());
    fribidi_get_bracket_types(chars, FriBidiStrIndex(n), types.data(), brackets.data());
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), FriBidiStrIndex(n), &base, levels.data()) ==
        0)
        std::fill(levels.begin(), levels.end(), FriBidiLevel(baseRtl ? 1 : 0));
    else baseRtl = FRIBIDI_IS_RTL(base);
    return levels;
}

// The script of every character: letters their own; digits, marks of
// punctuation and spaces that of the letters around them at their level (the
// one before, else the one after), else of the letters before them.
std::vector<Cls> scriptsOf(const std::u32string& text, const std::vector<FriBidiLevel>& levels) {
    size_t n = text.size();
    std::vector<Cls> cls(n);
    for (size_t i = 0; i < n; ++i) cls[i] = classify(text[i]);
    auto strong = [](Cls c) { return c == Cls::Arab || c == Cls::Deva || c == Cls::Latn; };
    // Used for characters that stand before the first letter and found none at their own level;
    // text without letters counts as Latin.
    Cls first = Cls::Latn;
    for (Cls c : cls)
        if (strong(c)) {
            first = c;
            break;
        }
    std::vector<Cls> script(n, Cls::Neutral);
    // Works on one stretch of equal level at a time, so these two passes do not carry a script
    // across a change of level.
    for (size_t i = 0; i < n;) {
        size_t j = i;
        while (j < n && levels[j] == levels[i]) ++j;
        Cls prev = Cls::Neutral;
        for (size_t k = i; k < j; ++k) {
            if (strong(cls[k])) prev = cls[k];
            script[k] = strong(cls[k]) ? cls[k] : prev;
        }
        Cls next = Cls::Neutral;
        // The test comes before the decrement, so k runs from j - 1 down to i. In "12 ab" the pass
        // above left the digits and the space Neutral, and this one makes them Latn.
        for (size_t k = j; k-- > i;) {
            if (strong(cls[k])) next = cls[k];
            if (script[k] == Cls::Neutral) script[k] = next;
        }
        i = j;
    }
    // Stretches with no letter are still Neutral here and take the script before them: digits
    // inside Arabic text have a level of their own and become Arab. After this pass no character
    // is Neutral.
    Cls prev = first;
    for (size_t i = 0; i < n; ++i) {
        if (script[i] == Cls::Neutral) script[i] = prev;
        prev = script[i];
    }
    return script;
}

}  // namespace

std::vector<TextRun> itemize(const std::u32string& text, TextDirection dir, bool& baseRtl) {
    size_t n = text.size();
    // There is no character to judge by, so only an explicit right-to-left setting counts.
    if (n == 0) {
        baseRtl = dir == TextDirection::RightToLeft;
        return {};
    }
    std::vector<FriBidiLevel> levels = embeddingLevels(text, dir, baseRtl);
    std::vector<Cls> script = scriptsOf(text, levels);
    // Runs of one level and one script; each is shaped in its level's direction.
    std::vector<TextRun> runs;
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && levels[j] == levels[i] && script[j] == script[i]) ++j;
        TextRun r;
        // The characters stay in logical order; only the font's direction, set before shaping,
        // turns them round.
        r.text = text.substr(i, j - i);
        r.script = scriptName(script[i]);
        r.level = int(levels[i]);
        // In the bidi algorithm odd levels run right to left and even ones left to right.
        r.rtl = (r.level & 1) != 0;
        runs.push_back(std::move(r));
        i = j;
    }
    return runs;
}

// Runs A to E at levels 0, 1, 2, 1, 0 come out as A D C B E: level 2 reverses C alone, then level
// 1 reverses B C D. Only the order of the runs changes, not their text.
std::vector<TextRun> visualOrder(std::vector<TextRun> runs) {
    int maxLevel = 0;
    for (auto& r : runs) maxLevel = std::max(maxLevel, r.level);
    // From the highest level down to 1, reverse every stretch at that level or above.
    for (int lev = maxLevel; lev >= 1; --lev) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < lev) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= lev) ++j;
            std::reverse(runs.begin() + long(i), runs.begin() + long(j));
            i = j;
        }
    }
    return runs;
}

TextEngine::TextEngine(SDL_Renderer* renderer, const Pack& pack) : renderer_(renderer), pack_(pack) {
    if (!TTF_WasInit()) TTF_Init();
}

// Has to run while the renderer and SDL_ttf are still up, since it destroys textures and closes
// fonts.
TextEngine::~TextEngine() {
    clearCache();
    for (auto& [k, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
}

void TextEngine::clearCache() {
    for (auto& [k, e] : cache_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    cache_.clear();
    bytes_ = 0;
}

// An empty result means the pack has no such key. Relative entries are taken from the pack's
// folder.
std::string TextEngine::pathOf(const std::string& key) const {
    auto it = pack_.fonts.find(key);
    if (it == pack_.fonts.end()) return {};
    std::filesystem::path p(it->second);
    if (p.is_absolute()) return p.string();
    return (std::filesystem::path(pack_.dir) / p).string();
}

TTF_Font* TextEngine::openFile(const std::string& path, int px) {
    auto key = std::make_pair(path, px);
    auto it = fonts_.find(key);
    // One face is kept for each path and pixel size. Asking for it counts as a use, which keeps
    // endFrame from closing it this frame.
    if (it != fonts_.end()) {
        it->second.lastUse = frame_;
        return it->second.font;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    // A refused script name shows that SDL_ttf cannot shape by script. Once shaping_ is cleared
    // the test is not made again.
    if (f && shaping_ && TTF_SetFontScriptName(f, "Latn") != 0) shaping_ = false;
    fonts_[key] = Face{f, frame_};  // a null is remembered too, so a missing file is tried once
    return f;
}

// Tries the named font, the pack's fonts for the script, the system's fonts, and last the same
// search for Latin. That second search passes "Latn" and so cannot recurse again. Null means that
// none of these files opened.
TTF_Font* TextEngine::font(const std::string& key, int px, const std::string& script) {
    std::string path = pathOf(key);
    if (!path.empty())
        if (TTF_Font* f = openFile(path, px)) return f;
    for (auto& k : packKeysFor(script)) {
        std::string p = pathOf(k);
        if (!p.empty())
            if (TTF_Font* f = openFile(p, px)) return f;
    }
    for (auto& p : systemFonts(script))
        if (TTF_Font* f = openFile(p, px)) return f;
    if (script != "Latn") return font("latin", px, "Latn");
    return nullptr;
}

TTF_Font* TextEngine::fontFor(const TextDef& def, const TextRun& run, int px) {
    TTF_Font* primary = font(def.font, px, run.script);
    // Whether a font draws every letter and mark of the run (Amiri Quran, for one,
    // has no Urdu keheh, heh goal or yeh barree).
    auto covers = [&run](TTF_Font* f) {
        if (!f) return false;
        // Neutral characters are left out, so a missing space or bracket does not move a whole run
        // to another font.
        for (char32_t c : run.text)
            if (classify(c) != Cls::Neutral && !TTF_GlyphIsProvided32(f, c)) return false;
        return true;
    };
    // Null is returned as it is, because font has already been through the fallbacks.
    if (!primary || covers(primary)) return primary;
    // The field's font lacks some of the run: the system's fonts of the script
    // come first, nearest in style first (Amiri beside Amiri Quran), then the
    // pack's other fonts for the script.
    for (auto& p : systemFonts(run.script))
        if (TTF_Font* f = openFile(p, px); covers(f)) return f;
    for (auto& k : packKeysFor(run.script)) {
        std::string p = pathOf(k);
        if (p.empty()) continue;
        if (TTF_Font* f = openFile(p, px); covers(f)) return f;
    }
    // No font covers the whole run, so the field's own is kept: some glyphs may be missing, but
    // the run is not skipped as setLine does for a null font.
    return primary;
}

int TextEngine::runWidth(TTF_Font* f, const std::string& utf8, bool rtl, const std::string& script) {
    int w = 0, h = 0;
    runSize(f, utf8, rtl, script, w, h);
    return w;
}

void TextEngine::runSize(TTF_Font* f, const std::string& utf8, bool rtl, const std::string& script, int& w, int& h) {
    w = h = 0;
    if (!f || utf8.empty()) return;
    setShaping(f, rtl, script);
    // A run that cannot be measured counts as empty instead of leaving half-set sizes.
    if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) w = h = 0;
}

// Builds one line as pieces in visual order, left to right, each with the font and width that
// drawing uses later.
TextEngine::Line TextEngine::setLine(const TextDef& def, const std::u32string& text, int px) {
    Line line;
    bool baseRtl = false;
    auto runs = visualOrder(itemize(text, def.direction, baseRtl));
    for (auto& r : runs) {
        TTF_Font* f = fontFor(def, r, px);
        // A run without any font is left out and takes no width.
        if (!f) continue;
        Piece p{f, toUtf8(r.text), r.rtl, r.script, 0};
        int runH = 0;
        // The run's height feeds the line's descent below: with a font ascent of 20, a font
        // descent of 6 and a run 31 high, the line's descent becomes 11.
        runSize(f, p.utf8, p.rtl, p.script, p.width, runH);
        line.width += p.width;
        line.ascent = std::max(line.ascent, TTF_FontAscent(f));
        // A mark under a letter's deepest stroke (kasratan under jeem) may reach past the
        // font's descent; SDL_ttf makes the run tall enough to hold it, and so does the line,
        // so that it is drawn whole.
        line.descent = std::max({line.descent, -TTF_FontDescent(f), runH - TTF_FontAscent(f)});
        line.pieces.push_back(std::move(p));
    }
    // An empty line still takes the height of the field's font, so blank lines keep their room.
    if (line.pieces.empty()) {
        if (TTF_Font* f = font(def.font, px)) {
            line.ascent = TTF_FontAscent(f);
            line.descent = -TTF_FontDescent(f);
        }
    }
    return line;
}

std::vector<TextEngine::Line> TextEngine::layout(const TextDef& def) {
    // Sizes are rounded to whole pixels, at least 1: 17.5 opens the font at 18.
    int px = std::max(1, int(std::lround(def.size)));
    std::vector<Line> lines;
    std::u32string all = toU32(def.text);
    size_t start = 0;
    // The bound includes the end of the text, so "a" followed by a line break gives a second,
    // empty line, and empty text gives one line.
    while (start <= all.size()) {
        size_t nl = all.find(U'\n', start);
        std::u32string para = all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        // Drops the carriage return of a CR LF line end, which would otherwise be measured and
        // drawn.
        if (!para.empty() && para.back() == U'\r') para.pop_back();
        if (def.width > 0) {
            // Greedy breaking at spaces; a word wider than the box stands alone.
            std::vector<std::u32string> words;
            // Two spaces in a row give an empty word between them. Joining with a space again
            // restores both, so inner spacing survives within a line.
            size_t s = 0;
            while (true) {
                size_t sp = para.find(U' ', s);
                words.push_back(para.substr(s, sp == std::u32string::npos ? std::u32string::npos : sp - s));
                if (sp == std::u32string::npos) break;
                s = sp + 1;
            }
            std::u32string cur;
            // A flag and not cur.empty(), since the first word is itself empty when the paragraph
            // starts with a space.
            bool have = false;
            for (auto& w : words) {
                if (!have) {
                    cur = w;
                    have = true;
                    continue;
                }
                std::u32string cand = cur + U" " + w;
                // The whole candidate is set again each time, because shaping, bidi order and
                // fonts depend on the neighbours and word widths cannot simply be added. In a box
                // of 100, if "one two" takes 70 and "one two three" 120, "one two" is closed and
                // "three" starts the next line.
                if (setLine(def, cand, px).width <= def.width) cur = std::move(cand);
                else {
                    lines.push_back(setLine(def, cur, px));
                    cur = w;
                }
            }
            lines.push_back(setLine(def, cur, px));
        } else {
            lines.push_back(setLine(def, para, px));
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// The width is that of the widest line, not of the box; empty text still has the height of one
// line.
void TextEngine::measure(const TextDef& def, double& w, double& h) {
    w = h = 0;
    for (auto& l : layout(def)) {
        w = std::max(w, double(l.width));
        h += l.ascent + l.descent;
    }
}

// Gives the pen start and baseline of each line. In a texture 200 wide, a centred line of 150
// starts at 25; two lines with ascent 20 and descent 5 have baselines 20 and 45.
std::vector<std::pair<int, int>> TextEngine::lineOrigins(const TextDef& def, const std::vector<Line>& lines, int texW) {
    std::vector<std::pair<int, int>> out;
    int y = 0;
    for (auto& l : lines) {
        int x = 0;
        if (def.align == TextAlign::Center) x = (texW - l.width) / 2;
        else if (def.align == TextAlign::Right) x = texW - l.width;
        out.emplace_back(x, y + l.ascent);
        y += l.ascent + l.descent;
    }
    return out;
}

int TextEngine::surfaceWidth(const TextDef& def, const std::vector<Line>& lines) {
    int tw = 0;
    for (auto& l : lines) tw = std::max(tw, l.width);
    // A box of 99.2 gives 100, but a word 130 wide makes it 130, so a word that cannot be broken
    // is not cut off and no line starts left of 0.
    return std::max(def.width > 0 ? int(std::ceil(def.width)) : tw, tw);
}

// Looks the face up by its pointer. An unknown font gives an empty path and size 0.
std::pair<std::string, int> TextEngine::fontKeyOf(TTF_Font* f) const {
    for (auto& [key, face] : fonts_)
        if (face.font == f) return key;
    return {};
}

// Repeats the layout and pen steps of renderSurface without drawing, so each run is reported where
// it would be drawn.
std::vector<TextEngine::PlacedRun> TextEngine::placedRuns(const TextDef& def) {
    auto lines = layout(def);
    auto origins = lineOrigins(def, lines, surfaceWidth(def, lines));
    std::vector<PlacedRun> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = origins[i].first;
        for (auto& p : lines[i].pieces) {
            auto [path, px] = fontKeyOf(p.font);
            out.push_back({path, px, p.utf8, p.rtl, p.script, x, origins[i].second});
            x += p.width;
        }
    }
    return out;
}

std::vector<GlyphInk> TextEngine::runGlyphs(TTF_Font* font, const std::string& utf8, bool rtl,
                                            const std::string& script, int x, int baseline) {
    auto [path, px] = fontKeyOf(font);
    auto glyphs = raster_.glyphs(path, px, utf8, rtl, script, x, baseline);
    // SDL_ttf widens its surface to take ink left of the pen's start or above
    // the font's ascent, which moves the run right or down by as much.
    int dx = 0, dy = 0;
    // Glyphs without width, such as spaces, have no ink and do not count. With the pen at 10 and
    // ink starting at 8, dx is 2 and all glyphs of the run move right by 2.
    for (auto& g : glyphs)
        if (g.w > 0) {
            dx = std::max(dx, x - g.left);
            dy = std::max(dy, baseline - TTF_FontAscent(font) - g.top);
        }
    for (auto& g : glyphs) {
        g.left += dx;
        g.top += dy;
    }
    return glyphs;
}

std::vector<GlyphInk> TextEngine::drawnGlyphs(const PlacedRun& run) {
    TTF_Font* f = nullptr;
    // Searches only the faces that are open and opens none, so a run whose face was closed since
    // placedRuns gives an empty list.
    for (auto& [key, face] : fonts_)
        if (key == std::make_pair(run.fontPath, run.px)) f = face.font;
    if (!f) return {};
    auto glyphs = runGlyphs(f, run.utf8, run.rtl, run.script, run.x, run.baseline);
    if (run.script == "Arab") clearMarks(glyphs, run.px);
    return glyphs;
}

// Draws one shaped piece onto `out` with its pen at (x, baseline), merging by
// the stronger coverage: pieces of one colour may overhang each other a little
// and must not cut each other.
static void drawPiece(SDL_Surface* out, TTF_Font* font, const std::string& utf8, SDL_Color color, int x, int baseline) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), color);
    if (!s) return;
    // The surface is converted only if its format differs, so c may be s itself; that is why c is
    // freed below only when it is another surface.
    SDL_Surface* c = s->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? s
                         : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (c) {
        // The rendered surface has the font's ascent above its baseline, so its top row lies that
        // far above the line's baseline.
        int ox = x, oy = baseline - TTF_FontAscent(font);
        SDL_LockSurface(c);
        for (int py = 0; py < c->h; ++py) {
            int dy = oy + py;
            if (dy < 0 || dy >= out->h) continue;
            // The pitch counts bytes and may exceed the width times four, so the row is found
            // through a byte pointer.
            auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(c->pixels) + py * c->pitch);
            auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + dy * out->pitch);
            for (int px = 0; px < c->w; ++px) {
                int dx = ox + px;
                if (dx < 0 || dx >= out->w) continue;
                // The pixel with more alpha replaces the other whole: 0x80 wins over 0x40 and
                // nothing is blended, so an overlap does not grow darker.
                if ((src[px] >> 24) > (dst[dx] >> 24)) dst[dx] = src[px];
            }
        }
        SDL_UnlockSurface(c);
        if (c != s) SDL_FreeSurface(c);
    }
    SDL_FreeSurface(s);
}

// Sets the text's size even when it returns null, so a blank text can still be measured. The
// caller owns the surface and must free it.
SDL_Surface* TextEngine::renderSurface(const TextDef& def, double& textW, double& textH) {
    auto lines = layout(def);
    int tw = 0, th = 0;
    for (auto& l : lines) {
        tw = std::max(tw, l.width);
        th += l.ascent + l.descent;
    }
    textW = tw;
    textH = th;
    int texW = surfaceWidth(def, lines);
    if (texW <= 0 || th <= 0 || def.text.empty()) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, texW, th, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Starts fully transparent, which the comparison of alpha in drawPiece relies on.
    SDL_FillRect(out, nullptr, 0);
    // The colour is read as RRGGBB: 0xFF8000 gives 255, 128, 0. A higher byte is ignored here and
    // the alpha is full.
    SDL_Color color{Uint8((def.color >> 16) & 0xFF), Uint8((def.color >> 8) & 0xFF), Uint8(def.color & 0xFF), 0xFF};
    auto origins = lineOrigins(def, lines, texW);
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = origins[i].first;
        for (auto& p : lines[i].pieces) {
            // A run whose marks all stand clear is drawn by SDL_ttf; one with a
            // mark moved, glyph by glyph.
            std::vector<GlyphInk> glyphs;
            if (p.script == "Arab") {
                glyphs = runGlyphs(p.font, p.utf8, p.rtl, p.script, x, origins[i].second);
                // clearMarks returning false leaves the list empty, which sends the run to SDL_ttf
                // below.
                if (!clearMarks(glyphs, fontKeyOf(p.font).second)) glyphs.clear();
            }
            if (!glyphs.empty()) drawGlyphs(out, glyphs, def.color);
            else {
                // Set again because layout has since used the same font for other runs.
                setShaping(p.font, p.rtl, p.script);
                drawPiece(out, p.font, p.utf8, color, x, origins[i].second);
            }
            // The pen moves by the width measured in layout, not by the ink, so pieces stand where
            // the line's width assumed them.
            x += p.width;
        }
    }
    return out;
}

std::string TextEngine::keyOf(const TextDef& def) const {
    char buf[128];
    // Every field that changes the picture has to be in the key, or two different texts would
    // share one texture. Sizes have two decimals, so 12.001 and 12.004 count as the same.
    std::snprintf(buf, sizeof buf, "\x1f%s\x1f%.2f\x1f%08X\x1f%.2f\x1f%.2f\x1f%d\x1f%d", def.font.c_str(), def.size,
                  def.color, def.width, def.height, int(def.align), int(def.direction));
    return def.text + buf;
}

// The first and one past the last row of a surface that hold any pixel with
// some alpha (0 and 0 for an empty surface).
static void inkRows(SDL_Surface* s, int& top, int& bottom) {
    top = bottom = 0;
    // Reads a copy in a known format, so that the top byte of each pixel is its alpha.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    SDL_LockSurface(argb);
    int first = -1, last = -1;
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if (row[x] >> 24) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    // Ink in rows 3 to 9 gives top 3 and bottom 10.
    if (first >= 0) {
        top = first;
        bottom = last + 1;
    }
}

size_t TextEngine::cacheBudget() const {
    // The budget follows what frames show, with kMinCacheBudget as its floor. The ceiling is
    // applied last and wins even over that floor.
    return std::min(ceiling_, std::max(kMinCacheBudget, kPagesHeld * shownBytes_));
}

size_t TextEngine::openFaces() const {
    size_t n = 0;
    // Entries kept for files that did not open hold a null and are not counted.
    for (auto& [k, f] : fonts_) n += f.font != nullptr;
    return n;
}

// Counts a shown text as used in this frame, its bytes once.
void TextEngine::use(Rendered& r) {
    // A texture of 100 by 20 adds 8000 bytes at four a pixel. Drawn again in the same frame it
    // adds nothing, since lastUse then equals frame_, which is why the test comes before the
    // update.
    if (r.lastUse != frame_ && r.texture) frameBytes_ += size_t(r.texW) * size_t(r.texH) * 4;
    r.lastUse = frame_;
}

// Only looks: a miss gives null, renders nothing and is not counted in misses_.
const TextEngine::Rendered* TextEngine::cached(const TextDef& def) {
    auto it = cache_.find(keyOf(def));
    if (it == cache_.end()) return nullptr;
    ++hits_;
    use(it->second);
    return &it->second;
}

const TextEngine::Rendered& TextEngine::render(const TextDef& def, bool shown) {
    std::string key = keyOf(def);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        ++hits_;
        if (shown) use(it->second);
        else it->second.lastUse = frame_;
        return it->second;
    }
    ++misses_;
    Rendered r;
    r.lastUse = frame_;
    SDL_Surface* s = renderSurface(def, r.textW, r.textH);
    if (s) {
        r.texW = s->w;
        r.texH = s->h;
        inkRows(s, r.inkTop, r.inkBottom);
        // Without a renderer the sizes and ink rows are still recorded; only the texture and its
        // bytes are left out.
        if (renderer_) {
            r.texture = SDL_CreateTextureFromSurface(renderer_, s);
            if (r.texture) {
                SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
                bytes_ += size_t(r.texW) * size_t(r.texH) * 4;
            }
        }
        SDL_FreeSurface(s);
    }
    // Added here directly, because lastUse already names this frame and use would skip it.
    if (shown && r.texture) frameBytes_ += size_t(r.texW) * size_t(r.texH) * 4;
    // Blank results are stored too, so the same text is not laid out again on the next call.
    return cache_.emplace(std::move(key), r).first->second;
}

void TextEngine::endFrame() {
    // The counter moves on first; what the finished frame used carries exactly the number in
    // ended, and the tests for older uses below spare it.
    uint64_t ended = frame_++;
    // The most a frame showed lately: a frame that shows less (a page on
    // its way in) does not shrink the budget at once.
    if (frameBytes_ >= shownBytes_ || ended >= shownFrame_ + kShownFrames) {
        // A larger frame raises the figure at once, a smaller one replaces it only after
        // kShownFrames frames.
        shownBytes_ = frameBytes_;
        shownFrame_ = ended;
    }
    frameBytes_ = 0;
    // Faces not used in the frame that ended close, the least recently used
    // first, while more than kMaxFaces are open.
    if (fonts_.size() > kMaxFaces && openFaces() > kMaxFaces) {
        // Textures already made do not need their face any more, so closing one leaves the cache
        // as it is.
        std::vector<std::pair<uint64_t, decltype(fonts_)::iterator>> idle;
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
            if (it->second.font && it->second.lastUse < ended) idle.emplace_back(it->second.lastUse, it);
        std::sort(idle.begin(), idle.end(), [](auto& a, auto& b) { return a.first < b.first; });
        size_t open = openFaces();
        for (auto& [when, it] : idle) {
            if (open <= kMaxFaces) break;
            TTF_CloseFont(it->second.font);
            // The entry goes together with its font, so openFile opens the file anew instead of
            // returning a closed one.
            fonts_.erase(it);
            --open;
        }
    }
    size_t budget = cacheBudget();
    // Entries without a texture (measuring only) are bounded by count.
    constexpr size_t kMaxEntries = 1024;
    // Both limits must hold: the bytes of textures and the number of entries.
    if (bytes_ <= budget && cache_.size() <= kMaxEntries) return;
    // Holds pointers to the keys inside the cache, not copies, so each may be used only until its
    // entry is erased.
    std::vector<std::pair<uint64_t, const std::string*>> old;
    for (auto& [k, e] : cache_)
        if (e.lastUse < ended) old.emplace_back(e.lastUse, &k);
    std::sort(old.begin(), old.end());
    for (auto& [use, key] : old) {
        // Checked before each drop, so dropping stops as soon as both limits hold. Entries the
        // ended frame used are not in the list, so the cache may stay above its budget.
        if (bytes_ <= budget && cache_.size() <= kMaxEntries) break;
        auto it = cache_.find(*key);
        if (it->second.texture) {
            // Takes off the same product that render added, so bytes_ stays the sum over the
            // textures held.
            bytes_ -= size_t(it->second.texW) * size_t(it->second.texH) * 4;
            SDL_DestroyTexture(it->second.texture);
        }
        cache_.erase(it);
    }
}

}  // namespace rt::sdl

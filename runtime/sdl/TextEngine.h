#pragma once
// Text through SDL2_ttf with HarfBuzz shaping. A text is cut into runs of one
// embedding level (GNU FriBiDi's bidi algorithm) and one script (Arabic,
// Devanagari, Latin), every run is shaped with its own script and direction,
// the runs are put in visual order for the paragraph's direction, and lines
// are broken at spaces to fit the box.
// Rendered texts are cached as textures, so a text is shaped once and not
// again every frame.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Symbol.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace rt::sdl {

// One run of text of one script, shaped in one direction.
struct TextRun {
    std::u32string text;
    std::string script;  // ISO 15924: "Arab", "Deva", "Latn"
    bool rtl = false;
    int level = 0;  // embedding level, for visual ordering
};

// Cuts a paragraph into runs in logical order; `baseRtl` gets the paragraph's
// direction (the given one, or the first strong character's for Auto). A sign
// of the verse (U+06DD) and the digits after it stay in one run, so that the
// font can set the number inside the sign.
std::vector<TextRun> itemize(const std::u32string& text, TextDirection dir, bool& baseRtl);
// The runs of one line in the order they are drawn from left to right.
std::vector<TextRun> visualOrder(std::vector<TextRun> runs);

class TextEngine {
public:
    // `renderer` may be null for measuring only. Font keys resolve through the
    // pack's fonts map (relative paths against the pack folder).
    TextEngine(SDL_Renderer* renderer, const Pack& pack);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    struct Rendered {
        SDL_Texture* texture = nullptr;  // null for an empty text
        int texW = 0, texH = 0;          // texture size (the box width or more)
        double textW = 0, textH = 0;     // size of the set text itself
        int inkTop = 0, inkBottom = 0;   // the rows that hold drawn pixels
        uint64_t lastUse = 0;
    };
    // The text set and rendered (cached by its content and style). `shown`:
    // the frame shows it (false for a text set ahead of being shown).
    const Rendered& render(const TextDef& def, bool shown = true);
    // The text's rendering when it is cached (counted as a use), else null.
    const Rendered* cached(const TextDef& def);
    // Whether the text is cached (not counted as a use).
    bool contains(const TextDef& def) const { return cache_.count(keyOf(def)) != 0; }
    // Size of the set text without making a texture.
    void measure(const TextDef& def, double& w, double& h);
    // The set text as a surface (caller frees); null for an empty text.
    SDL_Surface* renderSurface(const TextDef& def, double& textW, double& textH);
    // One shaped run as renderSurface draws it: the font file and pixel size
    // it is set in, and where its pen starts on the surface (its baseline).
    struct PlacedRun {
        std::string fontPath;
        int px = 0;
        std::string utf8;
        bool rtl = false;
        std::string script;
        int x = 0, baseline = 0;
    };
    std::vector<PlacedRun> placedRuns(const TextDef& def);

    // A font of the pack by key (or a system font for the script when the key
    // is unknown), at a pixel size; cached, owned by the engine. Valid until
    // the next endFrame, which may close faces not used lately.
    TTF_Font* font(const std::string& key, int px, const std::string& script = "Latn");
    // Shaped width of one run in this font.
    static int runWidth(TTF_Font* f, const std::string& utf8, bool rtl, const std::string& script);
    // Shaped width and height of one run: the height of what SDL_ttf draws for it, which is
    // more than the font's line where marks reach below its descent.
    static void runSize(TTF_Font* f, const std::string& utf8, bool rtl, const std::string& script, int& w, int& h);

    // Call once per drawn frame: ends the frame, and while the cache's
    // textures take more bytes than its budget, drops the texts least
    // recently used (never one used in the frame that ended). Font faces
    // beyond kMaxFaces not used in the frame that ended are closed.
    void endFrame();
    size_t cacheSize() const { return cache_.size(); }
    // Bytes of the cached textures (4 per pixel), and the budget for them:
    // what the pages about the one shown need, kPagesHeld times the bytes
    // the last frame showed, at least kMinCacheBudget, at most the ceiling
    // set here.
    size_t cacheBytes() const { return bytes_; }
    void setCacheBudget(size_t bytes) { ceiling_ = bytes; }
    size_t cacheBudget() const;
    static constexpr size_t kDefaultCacheBudget = 10u << 20;
    static constexpr size_t kMinCacheBudget = 2u << 20;
    static constexpr size_t kPagesHeld = 3;
    // Bytes of the textures the frames lately ended showed, the most of one.
    size_t shownBytes() const { return shownBytes_; }
    // Font faces kept open when not in use.
    static constexpr size_t kMaxFaces = 8;
    size_t openFaces() const;
    uint64_t hits() const { return hits_; }
    uint64_t misses() const { return misses_; }
    void clearCache();
    // Whether SDL_ttf shapes with HarfBuzz here.
    bool shaping() const { return shaping_; }

private:
    struct Piece {
        TTF_Font* font;
        std::string utf8;
        bool rtl;
        std::string script;
        int width;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0, ascent = 0, descent = 0;
    };
    std::string keyOf(const TextDef& def) const;
    std::vector<Line> layout(const TextDef& def);
    // Where each line's pen starts: x of its first piece and its baseline, on a
    // surface texW wide.
    static std::vector<std::pair<int, int>> lineOrigins(const TextDef& def, const std::vector<Line>& lines, int texW);
    // The surface width for the set lines: the box's, or the text's when wider.
    static int surfaceWidth(const TextDef& def, const std::vector<Line>& lines);
    Line setLine(const TextDef& def, const std::u32string& text, int px);
    TTF_Font* fontFor(const TextDef& def, const TextRun& run, int px);
    TTF_Font* openFile(const std::string& path, int px);
    std::string pathOf(const std::string& key) const;

    SDL_Renderer* renderer_;
    const Pack& pack_;
    struct Face {
        TTF_Font* font;
        uint64_t lastUse;
    };
    void use(Rendered& r);
    std::map<std::pair<std::string, int>, Face> fonts_;
    std::unordered_map<std::string, Rendered> cache_;
    uint64_t frame_ = 0, hits_ = 0, misses_ = 0;
    size_t bytes_ = 0, ceiling_ = kDefaultCacheBudget;
    size_t frameBytes_ = 0, shownBytes_ = 0;
    uint64_t shownFrame_ = 0;
    static constexpr uint64_t kShownFrames = 60;
    bool shaping_ = true;
};

}  // namespace rt::sdl

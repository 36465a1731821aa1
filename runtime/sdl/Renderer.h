#pragma once
// Draws the display tree through an SDL renderer: visible objects only, alpha
// multiplied down the tree, places and scales composed from parent to child.
// Shapes become triangles (SDL_RenderGeometry), pictures and texts textures.
//
// A stage frame is drawn in two steps: the tree is walked into a list of what
// each object draws and where (its pixels' bounds and a signature of its
// content and place), and only the rectangles where that list differs from
// the last frame's are cleared and drawn again, every object that touches
// them in order. A frame where nothing moved costs the walk alone, and the
// canvas holds the same pixels as if all of it had been drawn afresh.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DisplayObject.h"
#include "core/ImageLoader.h"
#include "core/Platform.h"
#include "sdl/ArtCache.h"
#include "sdl/DirtyRects.h"
#include "sdl/TextEngine.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_RWops;
struct SDL_Rect;

namespace rt::sdl {

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, const Pack& pack, TextEngine& text);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A transform from an object's units to the target's pixels.
    struct Xf {
        double tx = 0, ty = 0, sx = 1, sy = 1, alpha = 1;
    };
    // Draws `o` (when visible) and everything under it, with `parent` the
    // transform of the space it is placed in.
    void draw(DisplayObject& o, const Xf& parent);
    // Brings the target up to the stage at scale 1 on `background`: draws
    // again what changed since the last call on the same target (all of it
    // the first time, or after invalidate()).
    void drawStage(Stage& stage, Color background);
    // Forgets what the target holds: the next drawStage draws all of it.
    void invalidate() { havePrevious_ = false; }
    // Ends a drawn frame: ages the text cache, drops textures of bitmaps gone.
    void endFrame();

    // Wall time a stage frame may spend setting texts that are not cached;
    // texts left over show from the next frames on. Negative: no limit (the
    // default), every text is set before the frame is drawn.
    void setTextBudgetMs(double ms) { textBudgetMs_ = ms; }
    // Whether the last stage frame left texts to set.
    bool textsPending() const { return textsPending_; }
    // Wall time a stage frame that set no text of its own may spend setting,
    // ahead, the texts of the frames next to those that stopped clips show
    // (the pages before and after the one shown). 0: none.
    void setLookaheadMs(double ms) { lookaheadMs_ = ms; }
    size_t lookaheadQueued() const { return lookahead_.size() - lookaheadNext_; }
    // Pixels the last stage frame drew again (the whole target when full).
    long long pixelsRedrawn() const { return pixelsRedrawn_; }
    // The rectangles the last stage frame drew again (the whole target when full).
    const std::vector<PixelRect>& redrawn() const { return redrawn_; }
    // Bytes of the textures that hold drawn vector art, and their budget.
    size_t artBytes() const { return art_.bytes(); }
    void setArtBudget(size_t bytes) { art_.setBudget(bytes); }

    // The input field that shows a caret.
    void setFocus(const TextField* f) { focus_ = f; }

    SDL_Renderer* sdl() const { return renderer_; }
    TextEngine& text() { return text_; }
    // The texture of a pack image (loaded once), or null.
    SDL_Texture* imageTexture(const std::string& key);
    size_t objectsDrawn() const { return drawn_; }

private:
    // What one object draws, as found by the walk of a stage frame.
    struct Prim {
        enum class Kind : uint8_t { Shape, Bitmap, Text } kind;
        DisplayObject* object;
        Xf xf;
        uint64_t signature;  // content and place: equal means the same pixels
        int x0, y0, x1, y1;  // the pixels it may touch
        bool scaled;         // a scaled copy: drawn whole or not at all
    };
    void collect(DisplayObject& o, const Xf& parent);
    void collectShape(Shape& s, const Xf& xf);
    void collectBitmap(Bitmap& b, const Xf& xf);
    // A bitmap's texture, its size in pixels, and the size it is drawn at in its own units.
    struct BitmapSource {
        SDL_Texture* texture = nullptr;
        int tw = 0, th = 0;
        double w = 0, h = 0;
    };
    BitmapSource sourceOf(Bitmap& b);
    void collectText(TextField& t, const Xf& xf);
    // The text set, from the cache or now while the frame's time for texts
    // lasts; null when it is left for a later frame.
    const TextEngine::Rendered* textWithinBudget(const TextDef& def);
    // The last of this frame's list that hides all under it in `r`; SIZE_MAX for none.
    size_t firstSeen(const PixelRect& r) const;
    // Fills `r` (null: the whole target) with the background.
    void ground(const SDL_Rect* r, Color background);
    // Sets, ahead, the texts of the frames next to those that stopped clips show.
    void updateLookahead(Stage& stage, bool full);
    // Where this frame's list differs from the last, merged, on a W x H target.
    std::vector<PixelRect> changedRects(int W, int H) const;
    // The texts that the frames beside each stopped clip's would show.
    void gatherLookahead(DisplayObject& o);
    void addSymbolTexts(const std::string& id, int depth);
    void runLookahead();
    void drawPrim(const Prim& p);
    void drawShape(const Shape& s, const Xf& xf);
    // Draws the shape's items, moved by (-ox, -oy) whole pixels.
    void rasterShape(const Shape& s, const Xf& xf, int ox, int oy);
    void drawBitmap(Bitmap& b, const Xf& xf);
    void drawText(TextField& t, const Xf& xf);
    SDL_Texture* dataTexture(const std::shared_ptr<BitmapData>& d);

    SDL_Renderer* renderer_;
    const Pack& pack_;
    TextEngine& text_;
    const TextField* focus_ = nullptr;
    std::map<std::string, SDL_Texture*> images_;
    struct DataTex {
        std::weak_ptr<BitmapData> data;
        SDL_Texture* texture;
    };
    std::map<const BitmapData*, DataTex> dataTextures_;
    size_t drawn_ = 0;
    ArtCache art_;
    // Art larger than this many pixels is always drawn in place.
    static constexpr long long kMaxArtPixels = 1024 * 1024;
    std::vector<Prim> prims_, previous_;
    bool havePrevious_ = false;
    SDL_Texture* previousTarget_ = nullptr;
    int previousW_ = 0, previousH_ = 0;
    Color previousBackground_ = 0;
    double textBudgetMs_ = -1;
    double textMsThisFrame_ = 0;
    int textsSetThisFrame_ = 0;
    bool textsPending_ = false;
    long long pixelsRedrawn_ = 0;
    std::vector<PixelRect> redrawn_;
    double lookaheadMs_ = 0;
    std::vector<TextDef> lookahead_;
    size_t lookaheadNext_ = 0;
    bool lookaheadStale_ = true;
    uint64_t stoppedClips_ = 0, previousStoppedClips_ = 0,
             lookaheadFor_ = 0;  // which clips stood stopped on which frames
};

// Reads the renderer's current target (w x h from the top left) into a bitmap.
std::shared_ptr<BitmapData> readPixels(SDL_Renderer* renderer, int w, int h);
// Writes a bitmap as PNG; false on failure.
bool savePng(const BitmapData& bitmap, const std::string& path);
// The same into a stream, which it closes (null: false).
bool savePng(const BitmapData& bitmap, SDL_RWops* out);

// Snapshots through the renderer: an offscreen target, filled, drawn, read.
class SdlSnapshotRenderer : public SnapshotRenderer {
public:
    explicit SdlSnapshotRenderer(Renderer& r) : r_(r) {}
    std::shared_ptr<BitmapData> draw(DisplayObject& source, int w, int h, Color background) override;
    int count = 0;

private:
    Renderer& r_;
};

// Decodes picture files with SDL2_image.
class SdlImageDecoder : public ImageDecoder {
public:
    std::shared_ptr<BitmapData> decode(const std::string& path) override;
};

}  // namespace rt::sdl

#pragma once
// Draws the display tree through an SDL renderer: visible objects only, alpha
// multiplied down the tree, places and scales composed from parent to child.
// Shapes become triangles (SDL_RenderGeometry), pictures and texts textures.
#include <map>
#include <memory>
#include <string>

#include "core/DisplayObject.h"
#include "core/ImageLoader.h"
#include "core/Platform.h"
#include "sdl/TextEngine.h"

struct SDL_Renderer;
struct SDL_Texture;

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
    // Clears the target to `background` and draws the stage at scale 1.
    void drawStage(Stage& stage, Color background);
    // Ends a drawn frame: ages the text cache, drops textures of bitmaps gone.
    void endFrame();

    // The input field that shows a caret.
    void setFocus(const TextField* f) { focus_ = f; }

    SDL_Renderer* sdl() const { return renderer_; }
    TextEngine& text() { return text_; }
    // The texture of a pack image (loaded once), or null.
    SDL_Texture* imageTexture(const std::string& key);
    size_t objectsDrawn() const { return drawn_; }

private:
    void drawShape(const Shape& s, const Xf& xf);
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
};

// Reads the renderer's current target (w x h from the top left) into a bitmap.
std::shared_ptr<BitmapData> readPixels(SDL_Renderer* renderer, int w, int h);
// Writes a bitmap as PNG; false on failure.
bool savePng(const BitmapData& bitmap, const std::string& path);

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

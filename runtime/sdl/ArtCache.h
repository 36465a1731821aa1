#pragma once
// Vector art drawn into textures, by its items, scale and place inside a
// pixel: art is drawn into a texture the second time it is met (in a later
// frame) and copied from then on. Textures not met in the frame that ended
// go, the least recently used first, while they take more than the budget;
// art met once and not again is forgotten after a while.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/DisplayObject.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace rt::sdl {

class ArtCache {
public:
    explicit ArtCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The art's scale and its offset inside a pixel.
    struct Key {
        double sx, sy, fx, fy;
        bool operator==(const Key&) const = default;
    };
    // The texture of `items` at `key`, `w` x `h` pixels (`hash` a signature
    // of both), made now by `draw` (which draws the art, its top left corner
    // at the target's origin, into a cleared texture set as the target) when
    // the art was met in an earlier frame; null when the art is to be drawn
    // in place this time.
    SDL_Texture* texture(uint64_t hash, const Key& key, const std::vector<ShapeItem>& items, int w, int h,
                         const std::function<void()>& draw);
    // Ends a frame: lets textures go while over the budget.
    void endFrame();

    size_t bytes() const { return bytes_; }
    void setBudget(size_t bytes) { budget_ = bytes; }
    static constexpr size_t kDefaultBudget = 3u << 20;
    // Frames after which art met once and not again is forgotten.
    static constexpr uint64_t kForgetFrames = 48;

private:
    struct Art {
        Key key;
        std::vector<ShapeItem> items;
        SDL_Texture* texture;  // null until the art is met a second time
        int w, h;
        uint64_t firstSeen, lastUse;
        size_t bytes() const { return size_t(w) * size_t(h) * 4; }
    };
    SDL_Texture* make(Art& art, const std::function<void()>& draw);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, std::vector<Art>> art_;
    size_t bytes_ = 0, budget_ = kDefaultBudget;
    uint64_t frame_ = 0;
};

}  // namespace rt::sdl

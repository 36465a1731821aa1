/*
 * Decides, each time art is met, whether to copy it from a texture or have the caller draw it in
 * place, which a null return asks for. Entries sit in buckets by hash, and a texture is made only
 * for art already known from an earlier frame. Ages are counted in frames, so endFrame must run
 * once after each frame's lookups; it moves the counter on and sheds old entries.
 */
#include "sdl/ArtCache.h"

#include <SDL.h>

#include <algorithm>

namespace rt::sdl {

namespace {
// Compared in full because different art may share a hash; the hash alone only picks the bucket.
bool sameItems(const std::vector<ShapeItem>& a, const std::vector<ShapeItem>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const ShapeItem &p = a[i], &q = b[i];
        if (p.type != q.type || p.x != q.x || p.y != q.y || p.w != q.w || p.h != q.h || p.radius != q.radius ||
            p.fill != q.fill || p.stroke != q.stroke || p.strokeWidth != q.strokeWidth || p.points != q.points)
            return false;
    }
    return true;
}
}  // namespace

// The renderer must still exist here, since SDL frees a renderer's textures along with it.
ArtCache::~ArtCache() {
    for (auto& [h, bucket] : art_)
        for (auto& a : bucket)
            if (a.texture) SDL_DestroyTexture(a.texture);
}

SDL_Texture* ArtCache::texture(uint64_t hash, const Key& key, const std::vector<ShapeItem>& items, int w, int h,
                               const std::function<void()>& draw) {
    auto& bucket = art_[hash];
    Art* art = nullptr;
    for (auto& a : bucket)
        if (a.key == key && sameItems(a.items, items)) art = &a;
    if (!art) {
        bucket.push_back(Art{key, items, nullptr, w, h, frame_, frame_});
        return nullptr;
    }
    art->lastUse = frame_;
    if (art->texture) return art->texture;
    // Met twice within frame 7, art is still drawn in place both times; frame 8 makes the texture.
    if (art->firstSeen == frame_) return nullptr;
    return make(*art, draw);
}

// On failure the entry stays without a texture, so the art is drawn in place and the next meeting
// tries again.
SDL_Texture* ArtCache::make(Art& art, const std::function<void()>& draw) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, art.w, art.h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Fully transparent, so that pixels the art leaves untouched let the background through when
    // the texture is blended.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    draw();
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    art.texture = t;
    bytes_ += art.bytes();
    return t;
}

void ArtCache::endFrame() {
    uint64_t ended = frame_++;
    const bool over = bytes_ > budget_;
    std::vector<std::pair<uint64_t, std::pair<uint64_t, size_t>>> old;  // last use, (hash, index)
    for (auto it = art_.begin(); it != art_.end();) {
        auto& bucket = it->second;
        for (size_t i = 0; i < bucket.size();) {
            // Art last met in frame 10 goes when frame 59 ends, as 10 + 48 < 59.
            if (!bucket[i].texture && bucket[i].lastUse + kForgetFrames < ended) {
                bucket.erase(bucket.begin() + long(i));
                continue;
            }
            // Erasing above happens before later entries get their index, so the indices noted
            // here hold until the drop loop.
            if (over && bucket[i].texture && bucket[i].lastUse < ended)
                old.push_back({bucket[i].lastUse, {it->first, i}});
            ++i;
        }
        it = bucket.empty() ? art_.erase(it) : std::next(it);
    }
    if (!over) return;
    std::sort(old.begin(), old.end());
    std::vector<std::pair<uint64_t, size_t>> drop;
    size_t bytes = bytes_;
    for (auto& [use, where] : old) {
        if (bytes <= budget_) break;
        bytes -= art_[where.first][where.second].bytes();
        drop.push_back(where);
    }
    // Highest index first within a bucket, so the indices stay good.
    std::sort(drop.begin(), drop.end(), [](auto& a, auto& b) { return a > b; });
    for (auto& [h, i] : drop) {
        auto& bucket = art_[h];
        SDL_DestroyTexture(bucket[i].texture);
        bytes_ -= bucket[i].bytes();
        bucket.erase(bucket.begin() + long(i));
        if (bucket.empty()) art_.erase(h);
    }
}

}  // namespace rt::sdl

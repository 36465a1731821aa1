// Vector art kept in textures: made the second time it is met, let go under
// the budget the least recently used first, forgotten when met only once.
#include <gtest/gtest.h>

#include <SDL.h>

#include "sdl/ArtCache.h"

using rt::sdl::ArtCache;

namespace {

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

std::vector<rt::ShapeItem> art(double x) {
    rt::ShapeItem it;
    it.type = rt::ShapeItem::Type::Line;
    it.points = {x, 0, x + 5, 5};
    return {it};
}

}  // namespace

TEST(ArtCache, TexturesComeOnTheSecondMeetingAndGoLeastRecentlyUsedFirstOverTheBudget) {
    Target t;
    ArtCache cache(t.renderer);
    const size_t one = 10 * 10 * 4;
    cache.setBudget(2 * one);
    const ArtCache::Key key{1, 1, 0, 0};
    int drawn = 0;
    auto meet = [&](uint64_t hash, double x) { return cache.texture(hash, key, art(x), 10, 10, [&] { ++drawn; }); };
    for (uint64_t h : {1, 2, 3}) EXPECT_EQ(meet(h, double(h)), nullptr) << "first met: drawn in place";
    EXPECT_EQ(meet(1, 1), nullptr) << "met again in the same frame";
    cache.endFrame();
    for (uint64_t h : {1, 2, 3}) EXPECT_NE(meet(h, double(h)), nullptr);
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(meet(9, 9), nullptr);
    cache.endFrame();
    EXPECT_EQ(cache.bytes(), 3 * one) << "over the budget, but all were used in the frame that ended";

    EXPECT_NE(meet(3, 3), nullptr);
    EXPECT_NE(meet(2, 2), nullptr);
    cache.endFrame();
    EXPECT_EQ(cache.bytes(), 2 * one);
    EXPECT_EQ(meet(1, 1), nullptr) << "the least recently used went";
    EXPECT_NE(meet(2, 2), nullptr);
    EXPECT_EQ(meet(2, 7), nullptr) << "the same signature with other items is other art";
    EXPECT_EQ(drawn, 3);

    // Art met once is forgotten after a while: meeting it then is a first meeting.
    for (uint64_t i = 0; i <= ArtCache::kForgetFrames; ++i) cache.endFrame();
    EXPECT_EQ(meet(9, 9), nullptr);
    cache.endFrame();
    EXPECT_NE(meet(9, 9), nullptr);
}

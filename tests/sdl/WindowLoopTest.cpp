// The window loop on the built book, in a window of SDL's offscreen driver,
// fed taps through SDL's event queue: it sleeps while the page is still, and
// what the window shows after frames that updated only parts of it is the
// whole canvas as a fresh copy would show it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "AppClasses.h"
#include "Program.h"
#include "content/PackLoader.h"
#include "sdl/Host.h"
#include "sdl/WindowCopy.h"

namespace {

struct Step {
    Uint32 at;            // ms from the loop's start
    double x = 0, y = 0;  // a tap at this canvas point; none: quit
    bool quit = false;
};

struct Feed {
    std::vector<Step> steps;
    rt::sdl::ShowAll mapping{1, 1, 1, 1};
    size_t next = 0;
    // Set by the timer's thread as the last thing it does with the feed: SDL_RemoveTimer
    // does not wait for a callback that is running, so the test waits for this.
    std::atomic<bool> done{false};
};

Uint32 onTimer(Uint32, void* param) {
    auto& f = *static_cast<Feed*>(param);
    const Step s = f.steps[f.next++];
    const Uint32 after = f.next < f.steps.size() ? f.steps[f.next].at - s.at : 0;
    if (s.quit) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    } else {
        double wx = 0, wy = 0;
        f.mapping.toWindow(s.x, s.y, wx, wy);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = int(wx + 0.5);
            e.button.y = int(wy + 0.5);
            SDL_PushEvent(&e);
        }
    }
    if (after == 0) f.done.store(true, std::memory_order_release);
    return after;
}

}  // namespace

TEST(WindowLoop, SleepsWhileStillAndShowsTheWholeCanvasAfterPartialUpdates) {
    if (!e2e::programAndPackBuilt()) GTEST_SKIP() << "needs the built pack";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::Pack book = rt::loadPack(e2e::packPath().string());
    auto store = std::filesystem::temp_directory_path() / ("tiravel-window-loop-" + std::to_string(::getpid()));
    {
        rt::sdl::HostOptions o;
        o.storeDir = store.string();
        o.windowW = 300;  // a window of another shape than the canvas: bars on two sides
        o.windowH = 600;
        rt::sdl::Host host(book, o);
        std::string error;
        ASSERT_TRUE(host.init(error)) << error;
        host.start(app::AppClasses::registry());
        // Into the book (page 1, the chapter index), a still while, then the
        // alphabet page and a letter whose pointer moves while it recites.
        Feed feed;
        feed.mapping = host.mapping();
        feed.steps = {{300, 375, 740}, {3300, 375, 310}, {4000, 118, 305}, {5000, 0, 0, true}};
        SDL_TimerID timer = SDL_AddTimer(feed.steps[0].at, onTimer, &feed);
        host.runWindow();
        SDL_RemoveTimer(timer);
        // A loop that ended early removed the timer before its last step: wait a while, not for ever.
        for (int i = 0; i < 1000 && !feed.done.load(std::memory_order_acquire); ++i) SDL_Delay(1);
        ASSERT_EQ(feed.next, feed.steps.size());
        // Ticking all along would draw some 120 frames in 5 s; the second and
        // more that page 1 stands still cost a frame or two.
        EXPECT_LT(host.framesDrawn(), 100u);
        EXPECT_LT(host.framesPresented(), host.framesDrawn());

        SDL_Surface* out = SDL_GetWindowSurface(host.window());
        ASSERT_NE(out, nullptr);
        auto canvas = host.screenshot();
        ASSERT_NE(canvas, nullptr);
        std::vector<uint32_t> fresh(size_t(out->w) * size_t(out->h));
        rt::sdl::ShowAll m(host.canvasWidth(), host.canvasHeight(), out->w, out->h);
        rt::sdl::copyToWindow({canvas->pixels.data(), canvas->width, canvas->height, canvas->width},
                              {fresh.data(), out->w, out->h, out->w}, m, {0, 0, out->w, out->h});
        int differ = 0;
        for (int y = 0; y < out->h; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < out->w; ++x)
                differ += (row[x] & 0xFFFFFF) != (fresh[size_t(y * out->w + x)] & 0xFFFFFF);
        }
        EXPECT_EQ(differ, 0) << "window pixels that do not show the canvas as it stands";
    }
    unsetenv("SDL_VIDEODRIVER");
    std::error_code ec;
    std::filesystem::remove_all(store, ec);
}

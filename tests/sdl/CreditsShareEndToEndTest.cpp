// End to end: the real program, headless on the built book, turns to page 2,
// opens the credits overlay with the help button and shares. The desktop share
// writes the text and link, and a picture of the screen as it stood under the
// overlay, into the share folder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BuildSettings.h"
#include "Program.h"

namespace fs = std::filesystem;
using e2e::readFile;

namespace {

const char* kScript = R"(wait 200
# start screen: play, then the toolbar's next button: page 2
tap 375 830
wait 300
tap 67 1260
wait 300
shot page2.png
# the help button in the top bar opens the overlay; its buttons answer after 200 ms
tap 710 48
wait 700
shot overlay.png
tap 375 790
wait 100
)";

// The share of pixels that two pictures of one size have (nearly) alike.
double likeness(SDL_Surface* a, SDL_Surface* b) {
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
    long same = 0, all = 0;
    for (int y = 0; y < ca->h; y += 3)
        for (int x = 0; x < ca->w; x += 3) {
            auto pa = static_cast<Uint32*>(ca->pixels)[y * (ca->pitch / 4) + x];
            auto pb = static_cast<Uint32*>(cb->pixels)[y * (cb->pitch / 4) + x];
            int d = 0;
            for (int s = 0; s < 24; s += 8) d += std::abs(int((pa >> s) & 0xFF) - int((pb >> s) & 0xFF));
            same += d < 24;
            ++all;
        }
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
    return double(same) / double(all);
}

}  // namespace

TEST(CreditsShareEndToEnd, ShareWritesTheExactTextAndAPictureOfThePageUnderTheOverlay) {
    if (!e2e::programAndPackBuilt()) GTEST_SKIP() << "program or pack not built";
    e2e::ScratchDir dir("share-e2e");
    fs::create_directories(dir / "shots");
    e2e::Options o;
    o.script = dir / "share.script";
    o.trace = dir / "trace";
    o.store = dir / "store";
    o.share = dir / "share";
    o.shots = dir / "shots";
    e2e::writeFile(o.script, kScript);
    e2e::Run r = e2e::runHeadless(o);
    ASSERT_EQ(r.status, 0) << r.output;

    std::string store = std::string(settings::GOOGLE_PLAY_DETAILS) + "?id=" + settings::ANDROID_ID;
    std::string text =
        "Tiravel with Audio - A good app on play store!Tiravel Basic Qurani Qaida for Kids. It is with "
        "audio for each words.Get it at " +
        store + ", Play 'Tiravel with Audio'";
    EXPECT_EQ(readFile(dir / "share" / "share-1.txt"), text + "\n" + store + "\n") << r.trace;

    SDL_Surface* shared = IMG_Load((dir / "share" / "share-1.png").string().c_str());
    SDL_Surface* page = IMG_Load((dir / "shots" / "page2.png").string().c_str());
    SDL_Surface* overlay = IMG_Load((dir / "shots" / "overlay.png").string().c_str());
    ASSERT_TRUE(shared && page && overlay) << IMG_GetError();
    EXPECT_EQ(shared->w, 750);
    EXPECT_EQ(shared->h, 1334);
    EXPECT_GT(likeness(shared, page), 0.95) << "the picture shows the page under the overlay";
    EXPECT_LT(likeness(shared, overlay), 0.8) << "and not the overlay itself";
    SDL_FreeSurface(shared);
    SDL_FreeSurface(page);
    SDL_FreeSurface(overlay);
}

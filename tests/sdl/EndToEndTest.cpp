// The real program, headless, on scripts: its trace, its screenshots, the
// sound it really mixed (SDL's disk audio driver), and the refusal of a bad
// pack or script. One pack is made here; when the book's own pack has been
// built next to the program, the start screen is run too.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Program.h"
#include "sdl/ExitStatus.h"
#include "content/PackLoader.h"

namespace fs = std::filesystem;
using e2e::readFile;
using e2e::writeFile;

namespace {

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(e2e::programPath())) << "build the tiravel program first"; }
    void TearDown() override {
        if (HasFailure()) work.keep();
    }

    // Runs the program headless on `script` over the pack in `content`.
    e2e::Run run(const fs::path& content, const std::string& script, const e2e::Env& env = {}) {
        e2e::Options o = e2e::scriptedRun(work, content, script);
        o.output = work / "out.txt";
        o.env = env;
        return e2e::runHeadless(o);
    }

    e2e::ScratchDir work{"e2e"};
};

// Luminance of a pixel of a screenshot.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    explicit Shot(const fs::path& p) {
        SDL_Surface* s = IMG_Load(p.string().c_str());
        if (!s) return;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        w = c->w;
        h = c->h;
        px.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(&px[size_t(y) * size_t(w)], static_cast<uint8_t*>(c->pixels) + y * c->pitch, size_t(w) * 4);
        SDL_FreeSurface(c);
    }
    int lum(int x, int y) const {
        uint32_t p = px[size_t(y) * size_t(w) + size_t(x)];
        return int(((p >> 16) & 255) * 299 + ((p >> 8) & 255) * 587 + (p & 255) * 114) / 1000;
    }
    // Pixels in the rectangle darker / lighter than the threshold.
    int count(int x0, int y0, int x1, int y1, bool dark, int threshold) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += dark ? lum(x, y) < threshold : lum(x, y) > threshold;
        return n;
    }
};

// Whether 16-bit samples in the file rise above a whisper.
bool audible(const fs::path& raw) {
    std::string data = readFile(raw);
    size_t loud = 0;
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        int16_t v = int16_t(uint8_t(data[i]) | (uint8_t(data[i + 1]) << 8));
        if (v > 1000 || v < -1000) ++loud;
    }
    return loud > 100;
}

const char* kFonts = R"("fonts": {"arabic": "/usr/share/fonts/opentype/fonts-hosny-amiri/AmiriQuran.ttf",
                                   "latin": "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"})";

// A pack of one plain clip: a black Arabic title on white, a button, and
// (when `beeper`) a child clip whose timeline plays a tone.
std::string smallBook(bool beeper) {
    std::string children = R"([
        {"symbol": "title", "name": "title", "x": 50, "y": 200},
        {"symbol": "btn", "name": "btn", "x": 275, "y": 600})";
    if (beeper) children += R"(, {"symbol": "Beeper", "name": "beeper"})";
    children += "]";
    return std::string(R"({"format": 1, "frameRate": 24, "stage": {"width": 750, "height": 1334}, "root": "Main", )") +
           kFonts + R"(,
      "sounds": {"beep": {"file": "audio/beep.wav", "duration": 0.4}},
      "symbols": {
        "Main": {"kind": "clip", "frames": 1, "children": )" +
           children + R"(},
        "Beeper": {"kind": "clip", "frames": 24, "audio": [{"sound": "beep", "from": 1, "to": 24}]},
        "btn": {"kind": "button", "children": [{"symbol": "btnArt"}]},
        "btnArt": {"kind": "shape", "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 200, "h": 100, "fill": "#3366CC", "radius": 20}]},
        "title": {"kind": "text", "text": {"text": "بِسْمِ اللَّهِ", "font": "arabic", "size": 90,
                  "color": "#000000", "align": "center", "width": 650}}
      }})";
}

fs::path makePack(const fs::path& dir, bool beeper) {
    writeFile(dir / "book.json", smallBook(beeper));
    fs::create_directories(dir / "audio");
    std::string sox = "sox -n -r 44100 -c 1 -b 16 '" + (dir / "audio" / "beep.wav").string() +
                      "' synth 0.4 sine 440 vol 0.5 2>/dev/null";
    EXPECT_EQ(std::system(sox.c_str()), 0) << "sox is needed for the test sound";
    return dir;
}

}  // namespace

TEST_F(EndToEnd, RunsAScriptTracingInputAndWritingTheScreenshot) {
    fs::path pack = makePack(work / "pack", true);
    e2e::Run r = run(pack, "# start\nwait 100\ntap 375 650\nwait 100\nshot first\nkey 13\ntype 12\n");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* want : {"host headless", "start root Main", "sound play beep channel 1 offset 0.000",
                             "first frame drawn", "input wait 100", "input tap 375 650", "shots/first.png 750x1334",
                             "input key 13", "input type 12", "end of script"})
        EXPECT_NE(r.trace.find(want), std::string::npos) << want << "\n" << r.trace;
    // The clock is virtual: 100 + one tick + 100 ms, however long the run took.
    EXPECT_NE(r.trace.find("     242 shot"), std::string::npos) << r.trace;

    Shot s(work / "shots" / "first.png");
    ASSERT_EQ(s.w, 750);
    ASSERT_EQ(s.h, 1334);
    // Dark ink where the title stands, white ground around and below it.
    EXPECT_GT(s.count(50, 200, 700, 360, true, 100), 1500);
    EXPECT_EQ(s.count(0, 0, 750, 150, true, 250), 0);
    EXPECT_EQ(s.count(0, 800, 750, 1334, true, 250), 0);
    // The button's blue.
    EXPECT_GT(s.count(300, 620, 450, 680, true, 150), 8000);
}

TEST_F(EndToEnd, TimelineSoundReallyReachesTheMixerOutput) {
    fs::path pack = makePack(work / "pack", true);
    fs::path raw = work / "audio.raw";
    e2e::Run r = run(pack, "wait 500\n", {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw.string()}});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.trace.find("audio open driver disk"), std::string::npos) << r.trace;
    EXPECT_NE(r.trace.find("sound play beep"), std::string::npos) << r.trace;
    EXPECT_TRUE(audible(raw)) << "no sound in " << raw;

    // The same run without the sound writes silence: the check above is not
    // satisfied by the driver alone.
    fs::path quiet = makePack(work / "quiet", false);
    fs::path raw2 = work / "quiet.raw";
    e2e::Run q = run(quiet, "wait 500\n", {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw2.string()}});
    ASSERT_EQ(q.status, 0) << q.output;
    EXPECT_FALSE(audible(raw2));
}

TEST_F(EndToEnd, RefusesABadPackWithTheLoadersMessage) {
    fs::path pack = makePack(work / "bad", false);
    std::string book = smallBook(false);
    book.replace(book.find("\"symbol\": \"btn\""), 15, "\"symbol\": \"nope\"");
    writeFile(pack / "book.json", book);
    e2e::Run r = run(pack, "wait 10\n");
    EXPECT_EQ(r.status, rt::kExitBadContent) << r.output;
    EXPECT_NE(r.output.find("book.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("nope"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(work / "shots"));
}

TEST_F(EndToEnd, RefusesABadScriptBeforeStarting) {
    fs::path pack = makePack(work / "pack", false);
    e2e::Run r = run(pack, "wait 10\nshot ../../escape.png\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("run.script:2"), std::string::npos) << r.output;
    EXPECT_TRUE(r.trace.empty());
}

// The book's own pack, when built next to the program.
TEST_F(EndToEnd, StartScreenOfTheBuiltPack) {
    fs::path pack = e2e::packPath();
    if (!fs::exists(pack / "book.json")) GTEST_SKIP() << "the content pack is not built";
    fs::path raw = work / "audio.raw";
    e2e::Run r = run(pack, "wait 200\nshot start\ntap 375 235\nwait 400\n",
                     {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw.string()}});
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* want : {"start root Tiravel", "frame root 2 play", "shots/start.png 750x1334", "input tap 375 235",
                             "sound play QAIDA_TIRAVEL"})
        EXPECT_NE(r.trace.find(want), std::string::npos) << want << "\n" << r.trace;

    Shot s(work / "shots" / "start.png");
    ASSERT_EQ(s.w, 750);
    ASSERT_EQ(s.h, 1334);
    // The Urdu heading under the banner: dark letters on the light paper.
    EXPECT_GT(s.count(25, 560, 725, 690, true, 110), 1500);
    EXPECT_GT(s.count(25, 560, 725, 690, false, 200), 40000);
    // The title on the banner: light letters on the dark green.
    EXPECT_GT(s.count(95, 70, 655, 400, false, 230), 3000);

    // The heading's sound went out, unless the pack was built with silent audio
    // (its file decoded as the program decodes it, by SDL_mixer).
    bool sourceAudible = false;
    rt::Pack book = rt::loadPack(pack.string());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 256) == 0) {
        if (Mix_Chunk* c = Mix_LoadWAV((pack / book.sounds.at("QAIDA_TIRAVEL").file).string().c_str())) {
            for (Uint32 i = 0; i + 1 < c->alen; i += 2)
                if (std::abs(int16_t(c->abuf[i] | (c->abuf[i + 1] << 8))) > 1000) {
                    sourceAudible = true;
                    break;
                }
            Mix_FreeChunk(c);
        }
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (sourceAudible) {
        EXPECT_TRUE(audible(raw)) << "the heading's sound is not in " << raw;
    }
}

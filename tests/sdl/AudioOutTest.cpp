// End to end, heard: the real program, headless on the built book, mixes its
// sound into a WAV file on the virtual clock (--audio-out). From that file
// alone, lined up with the times of the script's input in the trace: a tapped
// letter's recitation begins at the tap's tick, begins again at its segment's
// end while looping is on, and the pause leaves silence.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"
#include "content/PackLoader.h"

namespace fs = std::filesystem;

namespace {

// The output's format, read from its header: the mixer's rate and channels.
int gRate = 0, gChannels = 0;
// One buffer of the device (256 frames at 22.05 kHz), in frames.
long buffer() { return std::lround(gRate * 256.0 / 22050.0); }

// Interleaved 16-bit samples.
using Samples = std::vector<int16_t>;

Samples loadOutput(const fs::path& wav) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    Samples out;
    if (!SDL_LoadWAV(wav.string().c_str(), &spec, &buf, &len)) return out;
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    gRate = spec.freq;
    gChannels = spec.channels;
    out.resize(len / 2);
    std::memcpy(out.data(), buf, len);
    SDL_FreeWAV(buf);
    return out;
}

// A sound of the pack decoded as the program decodes it: SDL_mixer at the
// output's format.
Samples decodeSound(const fs::path& file) {
    Samples out;
    Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());
    if (!c) return out;
    out.resize(c->alen / 2);
    std::memcpy(out.data(), c->abuf, c->alen);
    Mix_FreeChunk(c);
    return out;
}

long firstLoud(const Samples& s, long from = 0) {
    for (size_t i = size_t(from) * size_t(gChannels); i < s.size(); ++i)
        if (std::abs(s[i]) > 800) return long(i / size_t(gChannels));
    return -1;
}

// The frame of the output at which `sound` starts within [lo, hi]: where a
// stretch of its samples, from its first loud one on, stands in the output
// unchanged. -1 when it starts nowhere there.
long startOf(const Samples& out, const Samples& sound, long lo, long hi) {
    long onset = firstLoud(sound);
    if (onset < 0) return -1;
    size_t ch = size_t(gChannels);
    long n = std::min<long>(2048, long(sound.size() / ch) - onset);
    for (long at = std::max(0L, lo); at <= hi; ++at) {
        long o = at + onset;
        if (size_t(o + n) * ch > out.size()) break;
        if (std::memcmp(&out[size_t(o) * ch], &sound[size_t(onset) * ch], size_t(n) * ch * 2) == 0) return at;
    }
    return -1;
}

// Times (ms) from the trace: the first line after `after` that holds `what`.
double timeOf(const std::string& trace, const std::string& what, double after = -1) {
    std::istringstream in(trace);
    for (std::string l; std::getline(in, l);) {
        double t = std::atof(l.c_str());
        if (t > after && l.find(what) != std::string::npos) return t;
    }
    return -1;
}

// The tick that handles an input: the first line traced after the input's.
double tickOf(const std::string& trace, const std::string& input) {
    std::istringstream in(trace);
    bool seen = false;
    for (std::string l; std::getline(in, l);) {
        if (seen) return std::atof(l.c_str());
        seen = l.find("input " + input) != std::string::npos;
    }
    return -1;
}

long frameAt(double ms) { return std::lround(ms * gRate / 1000.0); }

}  // namespace

TEST(AudioOut, TappedLetterStartsAtItsTickRepeatsAtItsEndAndStopsAtPause) {
    ASSERT_TRUE(fs::exists(e2e::programPath())) << e2e::programPath() << " is not built";
    ASSERT_TRUE(fs::exists(e2e::packPath() / "book.json")) << "the content pack is not built";
    rt::Pack pack = rt::loadPack(e2e::packPath().string());
    const rt::SymbolDef* track = pack.symbol("mcAlifSnd");
    ASSERT_TRUE(track && track->track);

    e2e::ScratchDir dir("audio-out");
    e2e::Options o;
    o.script = fs::path(TIRAVEL_SOURCE_DIR) / "tests/scripts/alphabet_letters.script";
    o.trace = dir / "trace.txt";
    o.shots = dir.path();
    o.store = dir / "store";
    o.audioOut = dir / "out.wav";
    e2e::Run r = e2e::runHeadless(o);
    ASSERT_EQ(r.status, 0) << r.output;
    Samples out = loadOutput(o.audioOut);
    ASSERT_FALSE(out.empty());

    // The letters decoded as the program decodes them: by SDL_mixer, opened
    // at the output's format.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(gRate, AUDIO_S16LSB, gChannels, 256), 0) << Mix_GetError();
    Samples five = decodeSound(fs::path(pack.dir) / pack.sounds.at("mcAlifSnd_5").file);
    Samples alif = decodeSound(fs::path(pack.dir) / pack.sounds.at("mcAlifSnd_1").file);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (firstLoud(five) < 0 || firstLoud(alif) < 0) GTEST_SKIP() << "the pack was built with silent audio";

    // The file covers the script's virtual time, not the run's wall time.
    double end = timeOf(r.trace, "end of script");
    EXPECT_NEAR(double(out.size() / size_t(gChannels)), double(frameAt(end)), double(frameAt(1000.0 / 24)));

    // Letter 5: heard from the tap's tick on, within one buffer.
    double tap = tickOf(r.trace, "tap 118 305");
    ASSERT_GT(tap, 0) << r.trace;
    long first = startOf(out, five, frameAt(tap) - 2 * buffer(), frameAt(tap) + 2 * buffer());
    ASSERT_GE(first, 0) << "letter 5 is not heard near its tap at " << tap << " ms";
    EXPECT_LE(std::labs(first - frameAt(tap)), buffer());

    // Heard again at its segment's end: the end frame of segment 5, entered
    // as the playhead runs from the label (a frame of 1/24 s per tick).
    int label = track->labels.at("_5"), endFrame = track->track->ends.at(4);
    double segmentEnd = timeOf(r.trace, "frame root.mcCon.mcSound1 " + std::to_string(endFrame), tap);
    ASSERT_GT(segmentEnd, 0) << r.trace;
    EXPECT_NEAR(segmentEnd - tap, (endFrame - label) * 1000.0 / 24, 1000.0 / 24 + 1);
    long again = startOf(out, five, frameAt(segmentEnd) - 2 * buffer(), frameAt(segmentEnd) + 2 * buffer());
    ASSERT_GE(again, 0) << "letter 5 does not repeat at its segment end, " << segmentEnd << " ms";
    EXPECT_LE(std::labs(again - frameAt(segmentEnd)), buffer());
    // ...and nowhere between (the first hearing has ended by then).
    EXPECT_EQ(firstLoud(out, first + long(five.size() / size_t(gChannels))), again + firstLoud(five));

    // Letter 1, then the pause: sound up to the pause, silence after it.
    double alifTap = tickOf(r.trace, "tap 622 305");
    double pause = tickOf(r.trace, "tap 313 1260");
    ASSERT_GT(alifTap, 0);
    ASSERT_GT(pause, alifTap);
    EXPECT_GE(startOf(out, alif, frameAt(alifTap) - buffer(), frameAt(alifTap) + buffer()), 0);
    long loud = firstLoud(out, frameAt(pause) - frameAt(400));
    EXPECT_GE(loud, 0);
    EXPECT_LT(loud, frameAt(pause)) << "letter 1 was sounding when the pause came";
    EXPECT_EQ(firstLoud(out, frameAt(pause) + buffer()), -1) << "sound after the pause at " << pause << " ms";
}

#pragma once
// The audio device on SDL2_mixer: a small buffer for quick response, many
// channels, every linked sound loaded once on first use. A sound started at
// an offset plays a chunk that points into the loaded one from that offset
// (chunks cannot seek); those are made once per offset and kept.
//
// Channel ids handed out are unique per play, so a stale id never stops a
// later sound that happens to use the same mixer channel.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Sound.h"
#include "core/Symbol.h"
#include "sdl/TraceLog.h"

struct Mix_Chunk;

namespace rt::sdl {

class SdlAudio : public AudioDevice {
public:
    SdlAudio(const Pack& pack, TraceLog& trace);
    ~SdlAudio() override;

    // Opens the mixer (the audio subsystem must be up). When the device
    // cannot be opened, falls back to SDL's dummy driver; false when even
    // that fails, and then every play gives no channel.
    bool open(int bufferSamples = 512, int channels = 32);
    bool isOpen() const { return open_; }
    std::string driver() const;

    // Headless: whether a sound still plays follows this clock (ms) and the
    // sound's length, not the wall clock, so runs on a virtual clock agree
    // with themselves however fast they go.
    void setVirtualClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // Once per tick: traces the ends of sounds.
    void poll();
    // Whether the mixer still outputs any sound (wall clock).
    bool mixing() const;

    int play(const std::string& sound, double offset) override;
    void stop(int channel) override;
    void stopAll() override;
    bool isPlaying(int channel) const override;

    // Length of a linked sound in seconds, once loaded (0 when unknown).
    double lengthOf(const std::string& sound);

private:
    Mix_Chunk* base(const std::string& sound);
    Mix_Chunk* from(const std::string& sound, double offset, double& remaining);
    void line(const std::string& s) { trace_.line(s); }
    bool endedNow(int token) const;
    void reclaim();

    struct Live {
        int channel;
        std::string sound;
        double startMs;
        double lengthS;
        bool stopped;
        bool ended;
    };
    const Pack& pack_;
    TraceLog& trace_;
    bool open_ = false;
    int freq_ = 44100, frameBytes_ = 4;
    std::function<double()> clock_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::pair<std::string, long>, Mix_Chunk*> trimmed_;
    std::vector<int> channelToken_;
    std::unordered_map<int, Live> live_;
    int next_ = 1;
};

}  // namespace rt::sdl

#pragma once
// The audio device on SDL2_mixer: a small buffer for quick response, many
// channels, and sounds held per page rather than per book.
//
// Holding sounds: the clips on the stage say which timeline sounds they carry
// (need/release); a loader thread decodes those ahead of their first play,
// each once, straight into a buffer of exactly its length in the mixer's own
// format. A sound no clip needs is let go as soon as it is silent, except for
// a small amount of recently played ones (headings) kept under `idleBytes`.
// Needed sounds are decoded ahead only while they fit the byte budget; one
// played that was not decoded yet is decoded at its play, on the main thread
// beside the loader (waited for only while the loader is on that very
// sound), and silent sounds then make way, least recently played first,
// until the budget holds again. The loader decodes outside every lock and
// hands the finished buffer over under a short one, so the main thread never
// waits for its work on other sounds.
// Playing, stopping and freeing stay on the main thread.
//
// A sound started at an offset plays a chunk that points into the decoded
// one from that offset (chunks cannot seek), made once per offset and kept
// with the sound. Channel ids handed out are unique per play, so a stale id
// never stops a later sound that happens to use the same mixer channel.
//
// Output goes to the sound card through SDL_mixer, or (headless) to a WAV
// file mixed on the virtual clock: there each tick mixes exactly the samples
// of its time span, the channels following the same rules (the first free
// channel of the same number, none when all are busy, a sound frees its
// channel at its end), so a sound started at virtual time t begins at sample
// t * rate of the file.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/Sound.h"
#include "core/Symbol.h"
#include "sdl/DecodeQueue.h"
#include "sdl/TraceLog.h"

struct Mix_Chunk;

namespace rt::sdl {

class SdlAudio : public AudioDevice {
public:
    SdlAudio(const Pack& pack, TraceLog& trace);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the mixer (the audio subsystem must be up) at `rate` Hz with
    // `outputs` output channels (1 mono, 2 stereo), mixing `channels` sounds
    // at once. When the device cannot be opened, falls back to SDL's dummy
    // driver; false when even that fails, and then every play gives no channel.
    bool open(int bufferSamples = 256, int channels = 32, int rate = 22050, int outputs = 1);
    bool isOpen() const { return open_; }
    std::string driver() const;

    // Headless: whether a sound still plays follows this clock (ms) and the
    // sound's length, not the wall clock, so runs on a virtual clock agree
    // with themselves however fast they go.
    void setVirtualClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // Mixes on the virtual clock (set above) into a 16-bit WAV file in the
    // mixer's rate and channels instead of the device. Call after open();
    // false with a message when the file cannot be written.
    bool mixToFile(const std::string& path, std::string& error);
    // Mixes the file up to the virtual clock and completes its header. False
    // with a message when any of it could not be written (a full disk); the
    // file, when it is a regular one, is then removed rather than left
    // holding something that is not a WAV. True with no file.
    bool finishFile(std::string* error = nullptr);

    // Once per tick: takes in decoded sounds, lets go of unneeded ones, mixes
    // the file up to the clock, traces the ends of sounds.
    void poll();
    // Whether the mixer still outputs any sound (wall clock).
    bool mixing() const;
    // Whether a sound played still has its end to come (and to be traced),
    // or decoded sounds wait to be taken in: the next poll has work.
    bool pollDue() const;

    int play(const std::string& sound, double offset) override;
    void stop(int channel) override;
    void stopAll() override;
    bool isPlaying(int channel) const override;
    void need(const std::vector<std::string>& sounds) override;
    void release(const std::vector<std::string>& sounds) override;

    // Length of a linked sound in seconds, decoding it if need be (0 when unknown).
    double lengthOf(const std::string& sound);

    // Bytes of decoded samples allowed for the sounds decoded ahead, and kept
    // for sounds no clip needs.
    void setBudget(size_t budgetBytes, size_t idleBytes);
    // Waits until every sound asked for ahead has been decoded and taken in.
    void waitLoaded();
    // Bytes of decoded samples held now, and whether `sound` is decoded.
    size_t heldBytes() const { return held_; }
    size_t heldPeakBytes() const { return heldPeak_; }
    bool isLoaded(const std::string& sound) const;
    // Called with the sound's name as each decode begins, on the thread that
    // decodes it (tests hold a decode there). Set before the first need.
    void setDecodeHook(std::function<void(const std::string&)> hook) { decodeHook_ = std::move(hook); }
    // Wall-clock time (SDL performance counter) of the last mixer start.
    uint64_t lastStartCounter() const { return lastStart_; }

private:
    struct Entry {
        enum State { Unloaded, Queued, Ready, Failed } state = Unloaded;
        int needs = 0;
        uint8_t* samples = nullptr;  // exactly `bytes` long, mapped for this sound alone
        size_t bytes = 0;
        Mix_Chunk* chunk = nullptr;
        std::map<long, Mix_Chunk*> trimmed;  // offset in frames -> chunk into `samples`
        uint64_t lastUse = 0;
        std::string failure;  // why it could not be decoded (Failed)
        bool failureSaid = false;
    };
    struct Decoded {
        std::string sound;
        uint8_t* samples;
        size_t bytes;
        std::string error;
    };
    struct Live {
        int channel;
        std::string sound;
        double startMs;
        double lengthS;
        bool stopped;
        bool ended;
    };

    Entry* ready(const std::string& sound);
    Mix_Chunk* from(Entry& e, double offset, double& remaining);
    void line(const std::string& s) { trace_.line(s); }
    bool endedNow(int token) const;
    void reclaim();
    void collect();
    void take(Decoded d);
    void trim();
    void unload(const std::string& sound, Entry& e);
    bool sounding(const std::string& sound) const;
    size_t estimate(const std::string& sound) const;
    std::string pathOf(const std::string& sound) const;
    Decoded decode(const std::string& sound, const std::string& path) const;
    void loaderMain();

    // The mixer under both outputs: a channel for a chunk, halting, busy.
    int startChannel(Mix_Chunk* c);
    void haltChannel(int ch);
    void haltAll();
    bool channelBusy(int ch) const;
    void mixUpTo(double ms);
    void write(const uint8_t* data, size_t n);

    const Pack& pack_;
    TraceLog& trace_;
    bool open_ = false;
    int freq_ = 44100, frameBytes_ = 4, outChannels_ = 2;
    std::function<double()> clock_;
    std::vector<int> channelToken_;
    std::unordered_map<int, Live> live_;
    int next_ = 1;
    uint64_t lastStart_ = 0;

    std::unordered_map<std::string, Entry> sounds_;
    size_t held_ = 0, heldPeak_ = 0, pendingBytes_ = 0;
    // Whether what trim() decides on may have changed since it last ran (a
    // sound came in, started, stopped or ended): the tick's poll trims only then.
    bool trimDue_ = true;
    size_t budget_ = 48u << 20, idle_ = 1u << 20;
    uint64_t useClock_ = 0;

    // Loader thread, and all it shares with this one (DecodeQueue.h).
    std::thread loader_;
    mutable DecodeQueue<Decoded> decodes_;
    // Called on whichever thread decodes (tests); set before any sound is queued.
    std::function<void(const std::string&)> decodeHook_;

    // The file output on the virtual clock.
    struct Voice {
        const uint8_t* data = nullptr;
        uint32_t len = 0, pos = 0;
    };
    std::FILE* file_ = nullptr;
    std::string filePath_;
    bool fileRegular_ = false;  // the file may be removed when it fails
    int fileErrno_ = 0;         // the first write that failed, or 0
    std::vector<Voice> voices_;
    int64_t mixed_ = 0;       // frames mixed, counted from the clock's zero
    int64_t startFrame_ = 0;  // where the file began
    std::vector<int32_t> acc_;
    std::vector<uint8_t> out_;
};

}  // namespace rt::sdl

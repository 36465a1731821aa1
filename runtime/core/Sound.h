#pragma once
// The sound model: linked sounds by name, the channels they play on, and the
// global stop. All sound goes through an AudioDevice, which the back end
// implements and tests replace by a recording fake.
#include <memory>
#include <string>
#include <vector>

namespace rt {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a sound `offset` seconds in. Returns a channel id, or -1 when no
    // channel is free or the sound is unknown.
    virtual int play(const std::string& sound, double offset) = 0;
    virtual void stop(int channel) = 0;
    virtual void stopAll() = 0;
    virtual bool isPlaying(int channel) const = 0;
    // The sounds a clip just put on the stage carries on its timeline: the
    // device may make them ready ahead of their first play. Each call is
    // matched by a release of the same names when the clip goes; a sound
    // asked for by several clips is needed until the last lets it go.
    virtual void need(const std::vector<std::string>& sounds) { (void)sounds; }
    virtual void release(const std::vector<std::string>& sounds) { (void)sounds; }
};

// Sounds asked for from the current runtime's audio device and let go again:
// `hold` asks for the new set before it lets the old one go (so a sound in
// both stays ready), and the holder lets its set go when it is dropped. The
// device is told only while the runtime that was asked still stands with it
// (a test may keep a holder past its runtime).
class NeededSounds {
public:
    NeededSounds() = default;
    NeededSounds(const NeededSounds&) = delete;
    NeededSounds& operator=(const NeededSounds&) = delete;
    ~NeededSounds();
    void hold(std::vector<std::string> sounds);

private:
    AudioDevice* device_ = nullptr;
    std::vector<std::string> sounds_;
};

class SoundChannel {
public:
    SoundChannel(AudioDevice* device, int id, std::string sound) : device_(device), id_(id), sound_(std::move(sound)) {}
    void stop();
    bool playing() const;
    int id() const { return id_; }
    const std::string& sound() const { return sound_; }

private:
    AudioDevice* device_;
    int id_;
    std::string sound_;
    bool stopped_ = false;
};

using ChannelPtr = std::shared_ptr<SoundChannel>;

// A linked sound of the content, made by name.
class Sound {
public:
    explicit Sound(std::string name) : name_(std::move(name)) {}
    // Plays from `startSeconds`; null when the platform gives no channel.
    ChannelPtr play(double startSeconds = 0) const;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

namespace SoundMixer {
// Stops every sound that plays, from code and on timelines alike.
void stopAll();
}  // namespace SoundMixer

// A device that plays nothing and records every call with the clock's time.
// Sounds end by themselves after the duration given for them.
class FakeAudioDevice : public AudioDevice {
public:
    struct Entry {
        double timeMs;
        std::string op;  // "play", "stop", "stopAll"
        std::string sound;
        int channel;
        double offset;
    };
    int play(const std::string& sound, double offset) override;
    void stop(int channel) override;
    void stopAll() override;
    bool isPlaying(int channel) const override;

    void need(const std::vector<std::string>& sounds) override;
    void release(const std::vector<std::string>& sounds) override;
    // How many clips need each sound now (sounds needed by none are left out),
    // and every need and release in order ("need X", "release X").
    std::vector<std::pair<std::string, int>> needed() const;
    std::vector<std::string> needLog;

    void setDuration(const std::string& sound, double seconds);
    void setNoChannels(bool none) { noChannels_ = none; }
    std::vector<std::string> playing() const;  // names of sounds playing now
    std::vector<Entry> log;
    std::vector<std::string> plays() const;  // names of every play, in order
    void clear() { log.clear(); }

private:
    struct Live {
        int id;
        std::string sound;
        double startMs;
        double offset;
        bool stopped;
    };
    double now() const;
    double durationOf(const std::string& s) const;
    std::vector<Live> live_;
    std::vector<std::pair<std::string, double>> durations_;
    std::vector<std::pair<std::string, int>> needs_;
    int next_ = 1;
    bool noChannels_ = false;
};

}  // namespace rt

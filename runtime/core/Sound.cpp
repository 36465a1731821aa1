/*
 * Sends sound requests to the current runtime's audio device and hands back channels that remember
 * the device and id they came from. Without a current runtime, playing yields null and the global
 * stop does nothing. The second half is an in-memory device that takes its time from the runtime's
 * clock, so sounds end as that clock moves and no real audio is needed.
 */
#include "core/Sound.h"

#include <algorithm>

#include "core/Runtime.h"

namespace rt {

void SoundChannel::stop() {
    if (stopped_) return;
    stopped_ = true;
    if (device_ && id_ >= 0) device_->stop(id_);
}

// Only compares the pointer and never calls through it, so a holder can ask this after its device
// is gone.
static bool stillCurrent(AudioDevice* device) {
    return device && Runtime::hasCurrent() && &Runtime::current().audio() == device;
}

NeededSounds::~NeededSounds() {
    if (stillCurrent(device_)) device_->release(sounds_);
}

void NeededSounds::hold(std::vector<std::string> sounds) {
    if (!Runtime::hasCurrent()) return;
    AudioDevice& device = Runtime::current().audio();
    // Asking first means a sound in both sets goes from a count of 1 to 2 and back to 1, never
    // touching 0.
    if (!sounds.empty()) device.need(sounds);
    if (stillCurrent(device_)) device_->release(sounds_);
    device_ = &device;
    sounds_ = std::move(sounds);
}

bool SoundChannel::playing() const { return !stopped_ && device_ && id_ >= 0 && device_->isPlaying(id_); }

ChannelPtr Sound::play(double startSeconds) const {
    if (!Runtime::hasCurrent()) return nullptr;
    AudioDevice& dev = Runtime::current().audio();
    int id = dev.play(name_, startSeconds);
    if (id < 0) return nullptr;
    return std::make_shared<SoundChannel>(&dev, id, name_);
}

void SoundMixer::stopAll() {
    if (Runtime::hasCurrent()) Runtime::current().audio().stopAll();
}

// --- the recording fake

double FakeAudioDevice::now() const { return Runtime::hasCurrent() ? Runtime::current().now() : 0.0; }

// A duration set by hand wins over the pack's; a sound known to neither lasts one second.
double FakeAudioDevice::durationOf(const std::string& s) const {
    for (auto& [n, d] : durations_)
        if (n == s) return d;
    if (Runtime::hasCurrent()) {
        if (const SoundDef* def = Runtime::current().pack().sound(s)) return def->duration;
    }
    return 1.0;
}

void FakeAudioDevice::setDuration(const std::string& sound, double seconds) { durations_.emplace_back(sound, seconds); }

int FakeAudioDevice::play(const std::string& sound, double offset) {
    if (noChannels_) {
        // A refused play is logged too, with channel -1, so plays() lists it although nothing
        // started.
        log.push_back({now(), "play", sound, -1, offset});
        return -1;
    }
    int id = next_++;
    live_.push_back({id, sound, now(), offset, false});
    log.push_back({now(), "play", sound, id, offset});
    return id;
}

void FakeAudioDevice::stop(int channel) {
    for (auto& l : live_)
        if (l.id == channel && !l.stopped) {
            // Only the first stop of a live channel is logged; repeats and unknown ids leave no
            // entry.
            l.stopped = true;
            log.push_back({now(), "stop", l.sound, channel, 0});
        }
}

void FakeAudioDevice::stopAll() {
    log.push_back({now(), "stopAll", "", -1, 0});
    for (auto& l : live_) l.stopped = true;
}

bool FakeAudioDevice::isPlaying(int channel) const {
    // The clock is in milliseconds, durations and offsets in seconds. A 3 s sound started at 5000
    // ms with offset 1 plays until just before 7000 ms.
    for (auto& l : live_)
        if (l.id == channel) return !l.stopped && (now() - l.startMs) / 1000.0 < durationOf(l.sound) - l.offset;
    return false;
}

std::vector<std::string> FakeAudioDevice::playing() const {
    std::vector<std::string> out;
    for (auto& l : live_)
        if (isPlaying(l.id)) out.push_back(l.sound);
    return out;
}

void FakeAudioDevice::need(const std::vector<std::string>& sounds) {
    for (auto& s : sounds) {
        needLog.push_back("need " + s);
        auto it = std::find_if(needs_.begin(), needs_.end(), [&](auto& n) { return n.first == s; });
        if (it == needs_.end()) needs_.emplace_back(s, 1);
        else ++it->second;
    }
}

void FakeAudioDevice::release(const std::vector<std::string>& sounds) {
    for (auto& s : sounds) {
        needLog.push_back("release " + s);
        auto it = std::find_if(needs_.begin(), needs_.end(), [&](auto& n) { return n.first == s; });
        // Erasing at zero keeps needed() to sounds still wanted; releasing an uncounted name is
        // only logged.
        if (it != needs_.end() && --it->second <= 0) needs_.erase(it);
    }
}

std::vector<std::pair<std::string, int>> FakeAudioDevice::needed() const { return needs_; }

std::vector<std::string> FakeAudioDevice::plays() const {
    std::vector<std::string> out;
    for (auto& e : log)
        if (e.op == "play") out.push_back(e.sound);
    return out;
}

}  // namespace rt

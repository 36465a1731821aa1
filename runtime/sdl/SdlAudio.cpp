#include "sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace rt::sdl {

namespace {
std::string fmt(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}
}  // namespace

SdlAudio::SdlAudio(const Pack& pack, TraceLog& trace) : pack_(pack), trace_(trace) {}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [k, c] : trimmed_) Mix_FreeChunk(c);
    for (auto& [k, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
}

bool SdlAudio::open(int bufferSamples, int channels) {
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, bufferSamples) != 0) {
        std::string why = Mix_GetError();
        line("audio open failed (" + why + "), using the dummy driver");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
            Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, bufferSamples) != 0) {
            line(std::string("audio unavailable: ") + Mix_GetError());
            return false;
        }
    }
    int n = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq_, &format, &n);
    frameBytes_ = n * int(SDL_AUDIO_BITSIZE(format) / 8);
    if (frameBytes_ <= 0) frameBytes_ = 4;
    Mix_AllocateChannels(channels);
    channelToken_.assign(size_t(channels), 0);
    open_ = true;
    line("audio open driver " + driver() + " rate " + std::to_string(freq_) + " buffer " +
         std::to_string(bufferSamples) + " channels " + std::to_string(channels));
    return true;
}

std::string SdlAudio::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "none";
}

Mix_Chunk* SdlAudio::base(const std::string& sound) {
    auto it = chunks_.find(sound);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    auto def = pack_.sounds.find(sound);
    if (def != pack_.sounds.end()) {
        std::filesystem::path p(def->second.file);
        if (!p.is_absolute()) p = std::filesystem::path(pack_.dir) / p;
        c = Mix_LoadWAV(p.string().c_str());
        if (!c) line("sound unreadable " + sound + " " + p.string() + ": " + Mix_GetError());
    }
    chunks_[sound] = c;  // a failure is remembered, so the file is read once
    return c;
}

double SdlAudio::lengthOf(const std::string& sound) {
    Mix_Chunk* c = open_ ? base(sound) : nullptr;
    return c ? double(c->alen) / double(frameBytes_) / double(freq_) : 0;
}

Mix_Chunk* SdlAudio::from(const std::string& sound, double offset, double& remaining) {
    Mix_Chunk* b = base(sound);
    if (!b) return nullptr;
    long frames = offset > 0 ? long(std::floor(offset * freq_)) : 0;
    Uint32 bytes = Uint32(frames) * Uint32(frameBytes_);
    if (frames > 0 && bytes >= b->alen) return nullptr;
    remaining = double(b->alen - bytes) / double(frameBytes_) / double(freq_);
    if (frames == 0) return b;
    auto key = std::make_pair(sound, frames);
    auto it = trimmed_.find(key);
    if (it != trimmed_.end()) return it->second;
    // A chunk that borrows the loaded samples from the offset on: no copy.
    Mix_Chunk* t = Mix_QuickLoad_RAW(b->abuf + bytes, b->alen - bytes);
    if (t) {
        t->volume = b->volume;
        trimmed_[key] = t;
    }
    return t;
}

int SdlAudio::play(const std::string& sound, double offset) {
    if (!pack_.sounds.count(sound)) {
        line("sound unknown " + sound);
        return -1;
    }
    if (!open_) {
        line("sound none " + sound + " (no audio device)");
        return -1;
    }
    double remaining = 0;
    Mix_Chunk* c = from(sound, offset, remaining);
    if (!c) {
        line("sound none " + sound + " offset " + fmt(offset) + " (past the end or unreadable)");
        return -1;
    }
    int ch = Mix_PlayChannel(-1, c, 0);
    if (ch < 0 && clock_) {
        poll();
        reclaim();
        ch = Mix_PlayChannel(-1, c, 0);
    }
    if (ch < 0) {
        line("sound none " + sound + " (no free channel)");
        return -1;
    }
    int token = next_++;
    if (size_t(ch) < channelToken_.size()) channelToken_[size_t(ch)] = token;
    live_[token] = {ch, sound, clock_ ? clock_() : 0.0, remaining, false, false};
    line("sound play " + sound + " channel " + std::to_string(token) + " offset " + fmt(offset));
    if (live_.size() > 256)
        for (auto it = live_.begin(); it != live_.end();)
            it = (it->second.stopped || it->second.ended) ? live_.erase(it) : std::next(it);
    return token;
}

bool SdlAudio::endedNow(int token) const {
    auto it = live_.find(token);
    if (it == live_.end()) return true;
    const Live& l = it->second;
    if (clock_) return clock_() >= l.startMs + l.lengthS * 1000.0 - 1e-6;
    bool mine = size_t(l.channel) < channelToken_.size() && channelToken_[size_t(l.channel)] == token;
    return !mine || !Mix_Playing(l.channel);
}

bool SdlAudio::isPlaying(int channel) const {
    auto it = live_.find(channel);
    if (it == live_.end() || it->second.stopped || it->second.ended) return false;
    return !endedNow(channel);
}

void SdlAudio::stop(int channel) {
    auto it = live_.find(channel);
    if (it == live_.end()) return;
    Live& l = it->second;
    if (l.stopped) return;
    bool wasPlaying = !l.ended && !endedNow(channel);
    if (size_t(l.channel) < channelToken_.size() && channelToken_[size_t(l.channel)] == channel) {
        Mix_HaltChannel(l.channel);
        channelToken_[size_t(l.channel)] = 0;
    }
    l.stopped = true;
    line("sound stop " + l.sound + " channel " + std::to_string(channel) + (wasPlaying ? "" : " (had ended)"));
}

void SdlAudio::stopAll() {
    int n = 0;
    for (auto& [token, l] : live_) {
        if (l.stopped || l.ended) continue;
        if (!endedNow(token)) ++n;
        l.stopped = true;
    }
    if (open_) Mix_HaltChannel(-1);
    for (auto& t : channelToken_) t = 0;
    line("sound stopAll (" + std::to_string(n) + " playing)");
}

void SdlAudio::poll() {
    for (auto& [token, l] : live_) {
        if (l.stopped || l.ended) continue;
        if (!endedNow(token)) continue;
        l.ended = true;
        line("sound end " + l.sound + " channel " + std::to_string(token));
    }
}

void SdlAudio::reclaim() {
    // On a virtual clock the mixer lags behind: channels whose sounds have
    // ended there are taken back from the mixer.
    for (auto& [token, l] : live_) {
        if (!(l.stopped || l.ended || endedNow(token))) continue;
        if (size_t(l.channel) < channelToken_.size() && channelToken_[size_t(l.channel)] == token) {
            Mix_HaltChannel(l.channel);
            channelToken_[size_t(l.channel)] = 0;
        }
    }
}

bool SdlAudio::mixing() const { return open_ && Mix_Playing(-1) > 0; }

}  // namespace rt::sdl

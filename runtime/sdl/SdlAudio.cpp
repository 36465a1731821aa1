/*
 * Plays named sounds through SDL_mixer, or mixes them into a WAV file in step with a virtual
 * clock. need() queues a decode, the loader thread runs decode(), and collect() passes each
 * finished buffer to take() on the main thread, where play() makes a chunk of it, starts a channel
 * and returns a token. sounds_ holds samples and their state, live_ the plays, and channelToken_
 * which play owns each mixer channel; trim() and unload() consult all three before memory goes.
 * open() comes first, then an optional mixToFile(), then poll() on each tick.
 */
#include "sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace rt::sdl {

namespace {
std::string fmt(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// Sample buffers are mapped one per sound, so that letting a sound go gives
// its memory back to the system at once, whatever the heap has done since.
uint8_t* mapBytes(size_t n) {
    // mmap refuses a length of zero, so an empty request still maps one byte; unmapBytes() applies
    // the same minimum so that both calls name the same length.
    void* p = mmap(nullptr, std::max<size_t>(n, 1), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // MAP_FAILED is not a null pointer, so it is turned into one here for the callers' plain null
    // tests.
    return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}
void unmapBytes(uint8_t* p, size_t n) {
    // `n` must be the size given to mapBytes(). Null is accepted because failed decodes and
    // unloaded entries carry no buffer.
    if (p) munmap(p, std::max<size_t>(n, 1));
}

void put16(std::vector<uint8_t>& out, uint16_t v) {
    // WAV fields are little-endian, so the low byte goes first whatever the host's order: 0x1234
    // is written as 34 12.
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, uint16_t(v));
    put16(out, uint16_t(v >> 16));
}
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

// The 44-byte header of a 16-bit PCM WAV file with `data` bytes of samples.
std::vector<uint8_t> wavHeader(uint32_t data, int rate, int channels) {
    std::vector<uint8_t> h;
    h.reserve(44);
    putTag(h, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the
    // samples. `data` must not exceed UINT32_MAX - 36 or the sum wraps; finishFile() caps it.
    put32(h, 36 + data);
    putTag(h, "WAVE");
    putTag(h, "fmt ");
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    put32(h, 16);
    put16(h, 1);  // PCM
    put16(h, uint16_t(channels));
    put32(h, uint32_t(rate));
    // Bytes per second, at two bytes per sample: 22050 Hz mono gives 44100. The next field is the
    // size of one frame across all channels.
    put32(h, uint32_t(rate * channels * 2));
    put16(h, uint16_t(channels * 2));
    put16(h, 16);
    putTag(h, "data");
    put32(h, data);
    return h;
}
}  // namespace

SdlAudio::SdlAudio(const Pack& pack, TraceLog& trace) : pack_(pack), trace_(trace) {}

SdlAudio::~SdlAudio() {
    // The thread exists only after a successful open(). It has to end before the members it uses
    // are destroyed, and its loop ends only when the queue gives it no further job, hence quit()
    // before join().
    if (loader_.joinable()) {
        decodes_.quit();
        loader_.join();
    }
    // Buffers that were decoded but never collected belong to no entry, so the loop over sounds_
    // below would miss them.
    for (auto& d : decodes_.takeDone()) unmapBytes(d.samples, d.bytes);
    // Must run while the samples are still mapped: finishing the file mixes up to the clock and
    // reads them through the voices.
    finishFile();
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, e] : sounds_) {
        // These chunks borrow their samples, so Mix_FreeChunk releases only the chunk itself; the
        // buffer is unmapped separately, after the last chunk pointing into it is gone.
        for (auto& [k, c] : e.trimmed) Mix_FreeChunk(c);
        if (e.chunk) Mix_FreeChunk(e.chunk);
        unmapBytes(e.samples, e.bytes);
    }
    Mix_CloseAudio();
    Mix_Quit();
}

bool SdlAudio::open(int bufferSamples, int channels, int rate, int outputs) {
    Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
    if (Mix_OpenAudio(rate, MIX_DEFAULT_FORMAT, outputs, bufferSamples) != 0) {
        std::string why = Mix_GetError();
        line("audio open failed (" + why + "), using the dummy driver");
        // SDL chooses its audio driver when the subsystem starts, so the subsystem is shut down
        // and started again around the hint. The override priority makes the hint win over a
        // driver set in the environment.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
            Mix_OpenAudio(rate, MIX_DEFAULT_FORMAT, outputs, bufferSamples) != 0) {
            line(std::string("audio unavailable: ") + Mix_GetError());
            return false;
        }
    }
    int n = 0;
    Uint16 format = 0;
    // The device may settle on values other than those asked for. All later conversions between
    // bytes, frames and seconds use what is queried here; 16-bit mono, for example, gives a frame
    // of 2 bytes.
    Mix_QuerySpec(&freq_, &format, &n);
    outChannels_ = n > 0 ? n : 2;
    frameBytes_ = n * int(SDL_AUDIO_BITSIZE(format) / 8);
    if (frameBytes_ <= 0) frameBytes_ = 4;
    Mix_AllocateChannels(channels);
    // Zero means that no play owns the channel. Tokens count up from 1, so zero never matches one.
    channelToken_.assign(size_t(channels), 0);
    open_ = true;
    // Started only now because decoding converts into the format of the open mixer.
    loader_ = std::thread([this] { loaderMain(); });
    line("audio open driver " + driver() + " rate " + std::to_string(freq_) + " outputs " +
         std::to_string(outChannels_) + " buffer " + std::to_string(bufferSamples) + " channels " +
         std::to_string(channels));
    return true;
}

std::string SdlAudio::driver() const {
    // With a file open the channel calls bypass SDL_mixer, so the SDL driver would be the wrong
    // answer.
    if (file_) return "file";
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "none";
}

void SdlAudio::setBudget(size_t budgetBytes, size_t idleBytes) {
    budget_ = budgetBytes;
    idle_ = idleBytes;
    trim();
}

// --- decoding

std::string SdlAudio::pathOf(const std::string& sound) const {
    const SoundDef* def = pack_.sound(sound);
    if (!def) return {};
    std::filesystem::path p(def->file);
    if (!p.is_absolute()) p = std::filesystem::path(pack_.dir) / p;
    return p.string();
}

size_t SdlAudio::estimate(const std::string& sound) const {
    const SoundDef* def = pack_.sound(sound);
    if (!def) return 0;
    // Size foretold from the duration in the pack: 1.5 s at 22050 Hz with 2-byte frames gives
    // 33075 * 2 = 66150 bytes. It only reserves room in pendingBytes_; held_ counts the real size
    // once decoded.
    return size_t(std::ceil(std::max(0.0, def->duration) * freq_)) * size_t(frameBytes_);
}

// Decodes a file into the mixer's format, then moves the samples into a
// buffer of exactly their size: SDL_mixer's conversion leaves its chunk with
// a buffer several times larger than the samples it holds.
// Runs outside every lock, on the loader or (for a sound played before the
// loader reached it) on the main thread, both at once: each decode has its
// own reader and converter, and SDL keeps its error message per thread.
SdlAudio::Decoded SdlAudio::decode(const std::string& sound, const std::string& path) const {
    Decoded d{sound, nullptr, 0, {}};
    if (decodeHook_) decodeHook_(sound);
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        d.error = Mix_GetError();
        return d;
    }
    d.bytes = c->alen;
    d.samples = c->alen > 0 && c->abuf ? mapBytes(d.bytes) : nullptr;
    if (d.samples) std::memcpy(d.samples, c->abuf, d.bytes);
    else d.error = c->alen > 0 && c->abuf ? "out of memory" : "the file holds no samples";
    // Keeps a null buffer and a size of zero together, so no later step counts or unmaps bytes
    // that were never obtained.
    if (!d.samples) d.bytes = 0;
    Mix_FreeChunk(c);
    return d;
}

// Body of the loader thread, running until next() yields no job. It leaves sounds_ alone and hands
// results over through the queue, which is why the entries need no lock.
void SdlAudio::loaderMain() {
    while (auto job = decodes_.next()) decodes_.finish(decode(job->sound, job->file));
}

// Moves an entry from Queued to Ready or Failed and takes over ownership of the buffer. Main
// thread only, since it changes sounds_ and the byte counts.
void SdlAudio::take(Decoded d) {
    auto it = sounds_.find(d.sound);
    // No entry is waiting for this result, so nobody else would free its buffer.
    if (it == sounds_.end() || it->second.state != Entry::Queued) {
        unmapBytes(d.samples, d.bytes);
        return;
    }
    Entry& e = it->second;
    size_t est = estimate(d.sound);
    // Gives back the reservation made when the sound was queued, whether or not the decode worked.
    // The min keeps the unsigned count from wrapping below zero.
    pendingBytes_ -= std::min(pendingBytes_, est);
    if (!d.samples) {
        // Nothing leads out of Failed, so an unreadable file is tried once and not again at each
        // play.
        e.state = Entry::Failed;
        e.failure = d.error;
        line("sound unreadable " + d.sound + " " + pathOf(d.sound) + ": " + d.error);
        return;
    }
    e.samples = d.samples;
    e.bytes = d.bytes;
    // The chunk refers to the samples without copying them, so the buffer must outlive it.
    e.chunk = Mix_QuickLoad_RAW(e.samples, Uint32(e.bytes));
    e.state = Entry::Ready;
    // A counter rather than a time: each use gets a distinct, higher number, which gives trim() a
    // strict order of age.
    e.lastUse = ++useClock_;
    held_ += e.bytes;
    heldPeak_ = std::max(heldPeak_, held_);
    // Trimming is only requested here. Done at once, it could free an unneeded, still silent sound
    // before ready() returns it to its caller.
    trimDue_ = true;
}

void SdlAudio::collect() {
    for (auto& d : decodes_.takeDone()) take(std::move(d));
}

void SdlAudio::waitLoaded() {
    if (!open_) return;
    decodes_.waitIdle();
    // The queue being idle means only that decoding is over; the buffers still have to be moved
    // into their entries on this thread.
    collect();
    trim();
}

bool SdlAudio::isLoaded(const std::string& sound) const {
    auto it = sounds_.find(sound);
    return it != sounds_.end() && it->second.state == Entry::Ready;
}

// The sound decoded and ready to play: taken from the loader, waited for
// while the loader is on it, or decoded here.
SdlAudio::Entry* SdlAudio::ready(const std::string& sound) {
    // Creates an Unloaded entry for a name seen for the first time. The pointer returned below
    // stays valid as the map grows, because unordered_map does not move its elements and entries
    // are never erased.
    Entry& e = sounds_[sound];
    if (e.state == Entry::Queued) {
        // A successful withdrawal means the loader has not begun this sound, so it is decoded here
        // instead of waiting behind the rest of the queue. Otherwise the loader is on it or done
        // with it, and collect() brings in the result.
        if (decodes_.withdraw(sound)) {
            take(decode(sound, pathOf(sound)));
        } else {
            decodes_.waitNotDecoding(sound);
            collect();
        }
    } else if (e.state == Entry::Unloaded) {
        // take() accepts only Queued entries and subtracts the estimate, so a direct decode passes
        // through the same state and reservation.
        e.state = Entry::Queued;
        pendingBytes_ += estimate(sound);
        take(decode(sound, pathOf(sound)));
    }
    if (e.state != Entry::Ready) return nullptr;
    e.lastUse = ++useClock_;
    return &e;
}

void SdlAudio::need(const std::vector<std::string>& sounds) {
    if (!open_) return;
    collect();
    for (const auto& s : sounds) {
        if (!pack_.sound(s)) continue;
        Entry& e = sounds_[s];
        // Counted whatever the state, even when the sound does not fit the budget, because
        // release() counts down the same way. A name listed twice counts twice but is queued once.
        ++e.needs;
        if (e.state != Entry::Unloaded) continue;
        size_t est = estimate(s);
        // With a budget of 48 MiB, 40 held and 6 pending, a sound of 3 MiB is passed over (49 >
        // 48). The loop goes on, as a smaller sound further along may still fit.
        if (held_ + pendingBytes_ + est > budget_) continue;  // decoded at its play instead
        e.state = Entry::Queued;
        pendingBytes_ += est;
        decodes_.push(s, pathOf(s));
    }
}

void SdlAudio::release(const std::vector<std::string>& sounds) {
    if (!open_) return;
    for (const auto& s : sounds) {
        auto it = sounds_.find(s);
        // A release without a matching need is ignored, so the count never drops below zero.
        if (it == sounds_.end() || it->second.needs == 0) continue;
        --it->second.needs;
    }
    trim();
}

bool SdlAudio::sounding(const std::string& sound) const {
    for (auto& [token, l] : live_)
        if (l.sound == sound && !l.stopped && !l.ended && !endedNow(token)) return true;
    return false;
}

void SdlAudio::unload(const std::string& sound, Entry& e) {
    // Halt whatever still plays from these samples (a sound that ended on the
    // virtual clock may linger in the mixer), then free them.
    for (auto& [token, l] : live_) {
        if (l.sound != sound) continue;
        // The channel may have passed to a later play, perhaps of another sound, which must not be
        // cut off.
        if (size_t(l.channel) < channelToken_.size() && channelToken_[size_t(l.channel)] == token) {
            haltChannel(l.channel);
            channelToken_[size_t(l.channel)] = 0;
        }
        if (!l.stopped && !l.ended) l.ended = true;
    }
    for (auto& [k, c] : e.trimmed) Mix_FreeChunk(c);
    e.trimmed.clear();
    if (e.chunk) Mix_FreeChunk(e.chunk);
    e.chunk = nullptr;
    unmapBytes(e.samples, e.bytes);
    held_ -= std::min(held_, e.bytes);
    e.samples = nullptr;
    e.bytes = 0;
    // The count of needs is kept. A sound dropped for the budget while still needed is decoded
    // again by ready() at its next play.
    e.state = Entry::Unloaded;
}

// Lets go of sounds that no clip needs and that are silent, beyond the idle
// allowance, the least recently played first; then, while more than the
// budget is held, of any silent sound.
void SdlAudio::trim() {
    // A sound passed over below because it still plays gets another look later: its stop or end
    // sets the flag again.
    trimDue_ = false;
    std::vector<std::pair<uint64_t, std::string>> idle;
    size_t idleBytes = 0;
    for (auto& [name, e] : sounds_) {
        if (e.needs > 0) continue;
        if (e.state == Entry::Queued) {
            // Asked for ahead and no longer needed: take it off the queue.
            if (decodes_.withdraw(name)) {
                e.state = Entry::Unloaded;
                pendingBytes_ -= std::min(pendingBytes_, estimate(name));
            }
            // If the loader already has it, the entry stays Queued; take() will request another
            // trim when the buffer arrives.
            continue;
        }
        if (e.state != Entry::Ready) continue;
        idle.emplace_back(e.lastUse, name);
        idleBytes += e.bytes;
    }
    // With an allowance of 1 MiB and three silent sounds of 0.5 MiB each, the total of 1.5 MiB
    // makes the oldest one go and the loop then stops at 1 MiB. Sounds still playing count in the
    // total but are not unloaded.
    if (idleBytes > idle_) {
        std::sort(idle.begin(), idle.end());
        for (auto& [use, name] : idle) {
            if (idleBytes <= idle_) break;
            if (sounding(name)) continue;
            Entry& e = sounds_[name];
            idleBytes -= e.bytes;
            unload(name, e);
        }
    }
    if (held_ <= budget_) return;
    // Over the budget (sounds decoded at their play beyond it): silent ones
    // go, needed or not, the least recently played first; a needed one is
    // decoded again at its next play.
    std::vector<std::pair<uint64_t, std::string>> silent;
    for (auto& [name, e] : sounds_)
        if (e.state == Entry::Ready && !sounding(name)) silent.emplace_back(e.lastUse, name);
    std::sort(silent.begin(), silent.end());
    for (auto& [use, name] : silent) {
        // Playing sounds are not in this list, so held_ can stay above the budget until they end.
        if (held_ <= budget_) break;
        unload(name, sounds_[name]);
    }
}

double SdlAudio::lengthOf(const std::string& sound) {
    if (!open_ || !pack_.sound(sound)) return 0;
    Entry* e = ready(sound);
    // Measured from the decoded samples, not the pack's duration: 66150 bytes / 2 per frame /
    // 22050 Hz = 1.5 s.
    return e ? double(e->bytes) / double(frameBytes_) / double(freq_) : 0;
}

Mix_Chunk* SdlAudio::from(Entry& e, double offset, double& remaining) {
    Mix_Chunk* b = e.chunk;
    if (!b) return nullptr;
    // Rounded down to a whole frame so that the chunk never starts in the middle of one. At 22050
    // Hz with 2-byte frames, an offset of 0.5 s is frame 11025, byte 22050; of 66150 bytes, 44100
    // remain, or 1 s. A negative offset plays from the start.
    long frames = offset > 0 ? long(std::floor(offset * freq_)) : 0;
    Uint32 bytes = Uint32(frames) * Uint32(frameBytes_);
    if (frames > 0 && bytes >= b->alen) return nullptr;
    remaining = double(b->alen - bytes) / double(frameBytes_) / double(freq_);
    if (frames == 0) return b;
    // Keyed by frame rather than seconds, so offsets that round down to the same frame share one
    // chunk.
    auto it = e.trimmed.find(frames);
    if (it != e.trimmed.end()) return it->second;
    // A chunk that borrows the decoded samples from the offset on: no copy.
    Mix_Chunk* t = Mix_QuickLoad_RAW(b->abuf + bytes, b->alen - bytes);
    if (t) {
        t->volume = b->volume;
        e.trimmed[frames] = t;
    }
    return t;
}

// --- the mixer under both outputs

int SdlAudio::startChannel(Mix_Chunk* c) {
    // SDL_mixer picks a free channel and plays the chunk once. Both outputs return -1 when every
    // channel is busy.
    if (!file_) return Mix_PlayChannel(-1, c, 0);
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!channelBusy(int(i))) {
            voices_[i] = {c->abuf, c->alen, 0};
            return int(i);
        }
    return -1;
}

void SdlAudio::haltChannel(int ch) {
    if (!file_) {
        Mix_HaltChannel(ch);
        return;
    }
    // An empty voice has no data, so channelBusy() reports it free and mixUpTo() skips it.
    if (size_t(ch) < voices_.size()) voices_[size_t(ch)] = {};
}

void SdlAudio::haltAll() {
    if (!file_) {
        Mix_HaltChannel(-1);
        return;
    }
    for (auto& v : voices_) v = {};
}

bool SdlAudio::channelBusy(int ch) const {
    if (!file_) return Mix_Playing(ch) != 0;
    if (size_t(ch) >= voices_.size()) return false;
    const Voice& v = voices_[size_t(ch)];
    // A voice that has run out counts as free without being cleared, so startChannel() can simply
    // overwrite it.
    return v.data && v.pos < v.len;
}

bool SdlAudio::mixToFile(const std::string& path, std::string& error) {
    if (!open_ || !clock_) {
        error = "the audio output file needs the mixer open on the virtual clock";
        return false;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write the audio output file " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    filePath_ = path;
    // Remembered for finishFile(), which must not unlink a path that names a device or a pipe.
    fileRegular_ = ::fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode);
    fileErrno_ = 0;
    // From here on the channel functions act on voices_, so a sound left running on the device
    // could no longer be halted through them.
    Mix_HaltChannel(-1);
    // One voice per mixer channel, so that a channel number indexes both voices_ and
    // channelToken_.
    voices_.assign(channelToken_.size(), Voice{});
    // The file begins at the clock's present time, not at zero: opened at 1000 ms and 22050 Hz,
    // counting starts at frame 22050, and finishFile() subtracts that again.
    mixed_ = int64_t(std::llround(clock_() * freq_ / 1000.0));
    startFrame_ = mixed_;
    std::vector<uint8_t> header(44, 0);  // written again by finishFile, with the sizes
    write(header.data(), header.size());
    line("audio output file " + path + " rate " + std::to_string(freq_) + " channels " + std::to_string(outChannels_));
    return true;
}

// Adds every busy channel's samples, frame by frame up to the clock's time,
// clamped to 16 bits (as SDL_mixer does at full volume), and writes them.
void SdlAudio::mixUpTo(double ms) {
    if (!file_) return;
    // Computed from the absolute time, so rounding never adds up. With ticks of 10 ms at 22050 Hz
    // the targets are 221 and 441, giving spans of 221 and then 220 frames. A clock that has not
    // advanced mixes nothing.
    int64_t target = int64_t(std::llround(ms * freq_ / 1000.0));
    while (mixed_ < target) {
        // Long spans are mixed in blocks, which bounds the size of the two work buffers.
        size_t frames = size_t(std::min<int64_t>(target - mixed_, 4096));
        size_t n = frames * size_t(outChannels_);
        acc_.assign(n, 0);
        for (auto& v : voices_) {
            if (!v.data || v.pos >= v.len) continue;
            size_t avail = (v.len - v.pos) / 2;
            // Counts single 16-bit samples, with the output channels interleaved. A voice ending
            // inside the block leaves the rest at the zero set above, which is silence.
            size_t take = std::min(avail, n);
            const uint8_t* p = v.data + v.pos;
            // Joins two little-endian bytes and reads them as signed: FF FF becomes -1. The sum is
            // kept in 32 bits so that loud voices do not wrap before the clamp; 30000 + 10000 is
            // later written as 32767.
            for (size_t i = 0; i < take; ++i) acc_[i] += int16_t(uint16_t(p[2 * i] | (p[2 * i + 1] << 8)));
            v.pos += uint32_t(take * 2);
        }
        out_.resize(n * 2);
        for (size_t i = 0; i < n; ++i) {
            auto v = uint16_t(int16_t(std::clamp(acc_[i], -32768, 32767)));
            out_[2 * i] = uint8_t(v);
            out_[2 * i + 1] = uint8_t(v >> 8);
        }
        write(out_.data(), out_.size());
        mixed_ += int64_t(frames);
    }
}

void SdlAudio::write(const uint8_t* data, size_t n) {
    // After the first failure the rest is only counted: the file is lost.
    if (fileErrno_ == 0 && std::fwrite(data, 1, n, file_) != n) fileErrno_ = errno ? errno : EIO;
}

bool SdlAudio::finishFile(std::string* error) {
    if (!file_) return true;
    // The last stretch has to be mixed before the length is worked out.
    if (clock_) mixUpTo(clock_());
    uint64_t samples = uint64_t(std::max<int64_t>(0, mixed_ - startFrame_)) * uint64_t(outChannels_) * 2;
    // WAV stores its sizes in 32 bits, so a longer recording is given the largest size that still
    // leaves room for the 36 header bytes.
    uint32_t data = uint32_t(std::min<uint64_t>(samples, UINT32_MAX - 36));
    if (fileErrno_ == 0 && std::fflush(file_) != 0) fileErrno_ = errno ? errno : EIO;
    // Back to the start, where the real header replaces the 44 zero bytes; both have the same
    // length, so the samples stay untouched.
    if (fileErrno_ == 0 && std::fseek(file_, 0, SEEK_SET) != 0) fileErrno_ = errno ? errno : EIO;
    std::vector<uint8_t> header = wavHeader(data, freq_, outChannels_);
    write(header.data(), header.size());
    if (fileErrno_ == 0 && std::fflush(file_) != 0) fileErrno_ = errno ? errno : EIO;
    // Closed even after an earlier failure, so the handle is released on every path. The first
    // error recorded is the one reported.
    if (std::fclose(file_) != 0 && fileErrno_ == 0) fileErrno_ = errno ? errno : EIO;
    // Sends the channel functions back to SDL_mixer and makes a repeated call, such as the
    // destructor's, return at once.
    file_ = nullptr;
    voices_.clear();
    if (fileErrno_ == 0) return true;
    std::string why = "cannot write the audio output file " + filePath_ + " (" + std::strerror(fileErrno_) + ")";
    if (fileRegular_ && ::unlink(filePath_.c_str()) == 0) why += "; the incomplete file is removed";
    line("audio output file failed: " + why);
    if (error) *error = why;
    return false;
}

// --- playing

int SdlAudio::play(const std::string& sound, double offset) {
    if (!pack_.sound(sound)) {
        line("sound unknown " + sound);
        return -1;
    }
    if (!open_) {
        line("sound none " + sound + " (no audio device)");
        return -1;
    }
    collect();
    // Brings the file up to the present before the new voice exists; otherwise the sound would be
    // mixed into time that has already passed.
    if (clock_) mixUpTo(clock_());
    double remaining = 0;
    Entry* e = ready(sound);
    if (!e) {
        // Said once, at its first play: the sound passed the loader's check
        // but cannot be played.
        Entry& failed = sounds_[sound];
        if (!failed.failureSaid) {
            failed.failureSaid = true;
            std::fprintf(stderr, "tiravel: the sound %s (%s) cannot be played: %s\n", sound.c_str(),
                         pathOf(sound).c_str(), failed.failure.c_str());
        }
        line("sound none " + sound + " (unreadable: " + failed.failure + ")");
        return -1;
    }
    Mix_Chunk* c = from(*e, offset, remaining);
    if (!c) {
        line("sound none " + sound + " offset " + fmt(offset) + " (past the end)");
        return -1;
    }
    int ch = startChannel(c);
    if (ch < 0 && clock_) {
        poll();
        reclaim();
        ch = startChannel(c);
    }
    if (ch < 0) {
        line("sound none " + sound + " (no free channel)");
        return -1;
    }
    lastStart_ = SDL_GetPerformanceCounter();
    int token = next_++;
    // Taking over the slot ends any earlier play's claim to this channel, so stopping that older
    // token leaves the new sound alone.
    if (size_t(ch) < channelToken_.size()) channelToken_[size_t(ch)] = token;
    // The length stored is what remains after the offset, since endedNow() adds it to the start
    // time.
    live_[token] = {ch, sound, clock_ ? clock_() : 0.0, remaining, false, false};
    trimDue_ = true;
    // Comes after the play is recorded in live_, so that sounding() protects the sound just
    // started.
    if (held_ > budget_) trim();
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
    // A sound of 1.5 s started at 1000 ms ends at 2500 ms. The tiny tolerance keeps floating-point
    // rounding from delaying the end by a tick when the clock lands exactly on it.
    if (clock_) return clock_() >= l.startMs + l.lengthS * 1000.0 - 1e-6;
    // On the wall clock a play is over once its channel falls silent or belongs to another token.
    bool mine = size_t(l.channel) < channelToken_.size() && channelToken_[size_t(l.channel)] == token;
    return !mine || !channelBusy(l.channel);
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
    // Writes the sound up to this moment before its voice is cleared, so the file holds the part
    // that was played.
    if (clock_) mixUpTo(clock_());
    // Asked before halting, because a halted channel no longer looks busy and the trace would say
    // the sound had already ended.
    bool wasPlaying = !l.ended && !endedNow(channel);
    if (size_t(l.channel) < channelToken_.size() && channelToken_[size_t(l.channel)] == channel) {
        haltChannel(l.channel);
        channelToken_[size_t(l.channel)] = 0;
    }
    l.stopped = true;
    trimDue_ = true;
    line("sound stop " + l.sound + " channel " + std::to_string(channel) + (wasPlaying ? "" : " (had ended)"));
}

void SdlAudio::stopAll() {
    if (clock_) mixUpTo(clock_());
    int n = 0;
    for (auto& [token, l] : live_) {
        if (l.stopped || l.ended) continue;
        // Only plays still sounding are counted; those already over are marked as stopped with the
        // rest, so poll() traces no separate end for them.
        if (!endedNow(token)) ++n;
        l.stopped = true;
    }
    if (open_) haltAll();
    for (auto& t : channelToken_) t = 0;
    trimDue_ = true;
    line("sound stopAll (" + std::to_string(n) + " playing)");
}

void SdlAudio::poll() {
    if (clock_) mixUpTo(clock_());
    for (auto& [token, l] : live_) {
        if (l.stopped || l.ended) continue;
        if (!endedNow(token)) continue;
        l.ended = true;
        trimDue_ = true;
        line("sound end " + l.sound + " channel " + std::to_string(token));
    }
    if (!open_) return;
    collect();
    // Trimming comes last so that it sees both the sounds that have just ended and those just
    // taken in.
    if (trimDue_) trim();
}

void SdlAudio::reclaim() {
    // On a virtual clock the mixer lags behind: channels whose sounds have
    // ended there are taken back from the mixer.
    for (auto& [token, l] : live_) {
        if (!(l.stopped || l.ended || endedNow(token))) continue;
        if (size_t(l.channel) < channelToken_.size() && channelToken_[size_t(l.channel)] == token) {
            // The token test leaves the channel alone when a later play has already taken it over.
            haltChannel(l.channel);
            channelToken_[size_t(l.channel)] = 0;
        }
    }
}

bool SdlAudio::pollDue() const {
    for (auto& [token, l] : live_)
        if (!l.stopped && !l.ended) return true;
    return decodes_.busy();
}

bool SdlAudio::mixing() const {
    // With file output a voice stays busy until mixUpTo() has consumed its samples, so the answer
    // changes with the virtual clock.
    if (file_) {
        for (size_t i = 0; i < voices_.size(); ++i)
            if (channelBusy(int(i))) return true;
        return false;
    }
    return open_ && Mix_Playing(-1) > 0;
}

}  // namespace rt::sdl

#include "core/Clip.h"

#include <algorithm>
#include <cmath>

#include "core/Library.h"
#include "core/Runtime.h"

namespace rt {

MovieClip::MovieClip() = default;

MovieClip::MovieClip(const ClipInit& init) : library_(init.library) {
    symbol_ = init.symbol;
    pendingInit_ = true;
    if (symbol_) {
        totalFrames_ = std::max(1, symbol_->frames);
        audio_.resize(symbol_->audio.size());
        placed_.assign(symbol_->children.size(), false);
        placedChild_.resize(symbol_->children.size());
        std::vector<std::string> sounds;
        for (const AudioSpan& a : symbol_->audio)
            if (std::find(sounds.begin(), sounds.end(), a.sound) == sounds.end()) sounds.push_back(a.sound);
        if (!sounds.empty()) needs_.hold(std::move(sounds));
    }
    // The frame-1 children exist from construction on, so that a class's
    // constructor finds them; their scripts wait for initialize().
    std::vector<DisplayPtr> created;
    reconcileChildren(1, created);
    placeMotion(1);
}

MovieClip::~MovieClip() {
    for (auto& a : audio_)
        if (a.channel) a.channel->stop();
}

std::optional<std::string> MovieClip::currentLabel() const {
    if (!symbol_) return std::nullopt;
    auto it = symbol_->frameLabels.find(currentFrame_);
    if (it == symbol_->frameLabels.end()) return std::nullopt;
    return it->second;
}

bool MovieClip::hasLabel(const std::string& label) const { return frameOfLabel(label) != 0; }

int MovieClip::frameOfLabel(const std::string& label) const {
    if (!symbol_) return 0;
    auto it = symbol_->labels.find(label);
    return it == symbol_->labels.end() ? 0 : it->second;
}

const TrackRecord* MovieClip::track() const { return symbol_ && symbol_->track ? &*symbol_->track : nullptr; }

double MovieClip::frameRate() const { return library_ ? library_->pack().frameRate : 24.0; }

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
    if (script) scripts_[frame] = std::move(script);
    else scripts_.erase(frame);
}

int MovieClip::resolve(const FrameRef& f) const {
    if (auto* n = std::get_if<int>(&f)) return std::clamp(*n, 1, totalFrames_);
    return frameOfLabel(std::get<std::string>(f));
}

static void missingLabel(const MovieClip& clip, const FrameRef& f) {
    if (!Runtime::hasCurrent()) return;
    Runtime::current().debug("label not found: " + std::get<std::string>(f) + " on " + Runtime::pathOf(clip));
}

void MovieClip::play() { playing_ = true; }

void MovieClip::stop() {
    playing_ = false;
    stopAudio();
}

bool MovieClip::gotoAndStop(const FrameRef& f) {
    int t = resolve(f);
    if (t == 0) {
        missingLabel(*this, f);
        return false;
    }
    playing_ = false;
    if (t != currentFrame_) enterFrame(t, true);
    else stopAudio();
    return true;
}

bool MovieClip::gotoAndPlay(const FrameRef& f) {
    int t = resolve(f);
    if (t == 0) {
        missingLabel(*this, f);
        return false;
    }
    playing_ = true;
    if (t != currentFrame_) enterFrame(t, true);
    else updateAudio(false);
    return true;
}

void MovieClip::nextFrame() { gotoAndStop(std::min(currentFrame_ + 1, totalFrames_)); }
void MovieClip::prevFrame() { gotoAndStop(std::max(currentFrame_ - 1, 1)); }

void MovieClip::advance() {
    if (!playing_ || totalFrames_ <= 1) return;
    int next = currentFrame_ + 1;
    bool wrapped = next > totalFrames_;
    enterFrame(wrapped ? 1 : next, wrapped);
}

// Entering a frame, in this order:
//  1. children that the frame no longer places are removed and dropped;
//  2. children it newly places are created, each with its own frame-1
//     subtree, constructors only;
//  3. the clip's own frame script runs; a go-to issued inside it enters its
//     destination (and runs that frame's script) before the script goes on;
//  4. each newly created child still on this clip runs its first-frame work,
//     in child order, depth first.
// Timeline audio follows the frame once the script has run, unless the
// script itself moved the playhead (the nested entry has seen to it).
void MovieClip::enterFrame(int frame, bool jumped) {
    currentFrame_ = frame;
    unsigned entry = ++entryCount_;
    std::vector<DisplayPtr> created;
    reconcileChildren(frame, created);
    placeMotion(frame);

    auto it = scripts_.find(frame);
    if (Runtime::hasCurrent() && (jumped || it != scripts_.end())) Runtime::current().traceFrame(*this, jumped);
    if (it != scripts_.end()) {
        auto script = it->second;  // the script may replace itself
        auto keep = weak_from_this().lock();
        script();
    }
    if (entry == entryCount_) updateAudio(jumped);

    for (auto& c : created)
        if (c->parent() == this && c->pendingInit()) c->initialize();
}

void MovieClip::initialize() {
    pendingInit_ = false;
    unsigned entry = ++entryCount_;
    auto it = scripts_.find(currentFrame_);
    if (it != scripts_.end()) {
        auto script = it->second;
        auto keep = weak_from_this().lock();
        script();
    }
    if (entry == entryCount_) updateAudio(true);
    auto copy = children_;
    for (auto& c : copy)
        if (c->parent() == this && c->pendingInit()) c->initialize();
}

void MovieClip::reconcileChildren(int frame, std::vector<DisplayPtr>& created) {
    if (!symbol_ || !library_) return;
    const auto& ps = symbol_->children;
    // 1. drop what this frame no longer places
    for (size_t p = 0; p < ps.size(); ++p) {
        bool inSpan = frame >= ps[p].from && frame <= ps[p].to;
        if (inSpan || !placed_[p]) continue;
        placed_[p] = false;
        if (auto c = placedChild_[p].lock())
            if (c->parent() == this) removeChild(c.get());
        placedChild_[p].reset();
    }
    // 2. create what it newly places, in depth order
    for (size_t p = 0; p < ps.size(); ++p) {
        bool inSpan = frame >= ps[p].from && frame <= ps[p].to;
        if (!inSpan || placed_[p]) continue;
        DisplayPtr c = library_->createPlaced(ps[p], int(p));
        placed_[p] = true;
        if (!c) continue;
        size_t pos = 0;
        for (size_t i = 0; i < children_.size(); ++i) {
            int pi = children_[i]->placementIndex();
            if (pi >= 0 && pi < int(p)) pos = i + 1;
        }
        addChildAt(c, pos);
        placedChild_[p] = c;
        created.push_back(c);
    }
}

void MovieClip::placeMotion(int frame) {
    if (!symbol_) return;
    const auto& ps = symbol_->children;
    for (size_t p = 0; p < ps.size(); ++p) {
        const auto& keys = ps[p].motion;
        if (keys.empty()) continue;
        auto c = placedChild_[p].lock();
        if (!c || c->parent() != this) continue;
        if (frame <= keys.front().frame) {
            c->x = keys.front().x;
            c->y = keys.front().y;
        } else if (frame >= keys.back().frame) {
            c->x = keys.back().x;
            c->y = keys.back().y;
        } else {
            for (size_t k = 1; k < keys.size(); ++k) {
                if (frame > keys[k].frame) continue;
                const auto& a = keys[k - 1];
                const auto& b = keys[k];
                double t = b.frame == a.frame ? 1.0 : double(frame - a.frame) / double(b.frame - a.frame);
                c->x = a.x + (b.x - a.x) * t;
                c->y = a.y + (b.y - a.y) * t;
                break;
            }
        }
    }
}

// Timeline audio plays while the playhead runs over its span, from the offset
// of the frame it entered at; it stops when the playhead stops, jumps away or
// leaves the span, and when the clip is dropped. A pass that was silenced
// from outside (a global stop) stays silent until the next jump or start.
void MovieClip::updateAudio(bool jumped) {
    if (!symbol_) return;
    for (size_t i = 0; i < symbol_->audio.size(); ++i) {
        const AudioSpan& s = symbol_->audio[i];
        AudioState& a = audio_[i];
        bool inSpan = currentFrame_ >= s.from && currentFrame_ <= s.to;
        if (!playing_ || !inSpan || jumped) {
            if (a.channel) a.channel->stop();
            a = {};
        }
        if (playing_ && inSpan && !a.active) {
            double offset = double(currentFrame_ - s.from) / frameRate();
            a.channel = Sound(s.sound).play(offset);
            a.active = true;
        }
    }
}

void MovieClip::stopAudio() {
    for (auto& a : audio_) {
        if (a.channel) a.channel->stop();
        a = {};
    }
}

void MovieClip::onRemoved() {
    stopAudio();
    Container::onRemoved();
}

}  // namespace rt

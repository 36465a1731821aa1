#pragma once
// Timeline clips. A clip has frames 1..N, labels, a script per frame and
// children placed per frame span by its symbol. See enterFrame for the order
// in which a frame is entered.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/DisplayObject.h"
#include "core/Sound.h"

namespace rt {

class Library;

// What a clip's constructor is given: its symbol, and the library that builds
// its children. Registered classes pass it on to MovieClip's constructor.
struct ClipInit {
    const SymbolDef* symbol = nullptr;
    Library* library = nullptr;
};

// A frame given by number or by label.
using FrameRef = std::variant<int, std::string>;

class MovieClip : public Container {
public:
    explicit MovieClip(const ClipInit& init);
    MovieClip();  // an empty one-frame clip made from code
    ~MovieClip() override;

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const { return totalFrames_; }
    // The label placed on the current frame itself, or none.
    std::optional<std::string> currentLabel() const;
    bool isPlaying() const { return playing_; }
    bool hasLabel(const std::string& label) const;
    // The frame a label stands on, or 0.
    int frameOfLabel(const std::string& label) const;

    void play();
    void stop();
    // Go-tos take effect at once: the destination frame is entered and its
    // script runs before the caller goes on. A missing label leaves the clip
    // where it is and writes a debug trace. Returns whether the clip moved
    // (or stood already on the frame).
    bool gotoAndStop(const FrameRef& frame);
    bool gotoAndPlay(const FrameRef& frame);
    void nextFrame();
    void prevFrame();

    // Registers the script of a frame (1-based); classes do this in their
    // constructors.
    void addFrameScript(int frame, std::function<void()> script);

    // Set by the book's classes on a clip they use as a button, as the book
    // was written; nothing reads it here (the desktop shows no hand cursor),
    // and a tap reaches the clip whether it is set or not.
    bool buttonMode = false;

    // Runs frame 1's work for a newly created clip: its script, its audio,
    // then its new children's first-frame work, depth first.
    void initialize() override;
    void onRemoved() override;

    // One tick of a playing clip: the next frame, past the last back to 1.
    void advance();

    // The clip's track record, when its symbol is a track.
    const TrackRecord* track() const;
    // The pack's frame rate, for timeline audio offsets.
    double frameRate() const;

protected:
    Library* library_ = nullptr;

private:
    void enterFrame(int frame, bool jumped);
    void reconcileChildren(int frame, std::vector<DisplayPtr>& created);
    void placeMotion(int frame);
    void updateAudio(bool jumped);
    void stopAudio();
    int resolve(const FrameRef& f) const;

    int currentFrame_ = 1;
    int totalFrames_ = 1;
    bool playing_ = true;
    unsigned entryCount_ = 0;
    std::map<int, std::function<void()>> scripts_;
    struct AudioState {
        std::shared_ptr<SoundChannel> channel;
        bool active = false;
    };
    std::vector<AudioState> audio_;
    // The timeline's sounds, asked for from the device while this clip lives.
    NeededSounds needs_;
    // Per placement: whether its span has made a child that is still owed to
    // the timeline. A child that code removed stays gone until the span is left.
    std::vector<bool> placed_;
    std::vector<std::weak_ptr<DisplayObject>> placedChild_;
};

using ClipPtr = std::shared_ptr<MovieClip>;

}  // namespace rt

#pragma once
// The runtime: the stage, the clock, one-shot timers, input, per-tick work and
// the platform's services. One tick, in order:
//   1. queued input events and taps, in the order they came, and one-shot
//      timers in time order with them: every input carries the time it came
//      at, and a timer due at or before that time fires before the input is
//      handled (so a control wired by a 50 ms timer takes a tap made 54 ms
//      after, even when both fall in one tick);
//   2. the timers still due at the tick's time;
//   3. the frame advance of every playing clip;
//   4. enter-frame listeners;
//   5. tickers (tweens, scrollers).
// The back end then draws.
//
// Time is passed in: the back end sets the clock from its own, tests set it by
// hand. Only one runtime is current at a time (Runtime::current()).
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Clip.h"
#include "core/DisplayObject.h"
#include "core/Library.h"
#include "core/Platform.h"
#include "core/Sound.h"

namespace rt {

struct RuntimeServices {
    AudioDevice* audio = nullptr;
    PlatformServices* platform = nullptr;
    RatingService* rating = nullptr;
    SnapshotRenderer* snapshots = nullptr;
    RandomSource* random = nullptr;
    std::string storeDir;                           // where settings stores live
    std::function<void(const std::string&)> trace;  // the trace sink, one line each
    std::function<void(const std::string&)> debug;  // debug output
};

class Runtime {
public:
    Runtime(const Pack& pack, const ClassRegistry& registry, RuntimeServices services);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static bool hasCurrent();

    Stage& stage() { return *stage_; }
    Library& library() { return library_; }
    const Pack& pack() const { return library_.pack(); }
    RuntimeServices& services() { return services_; }
    AudioDevice& audio() { return *services_.audio; }
    PlatformServices& platform() { return *services_.platform; }
    RandomSource& random() { return *services_.random; }

    // Creates the root symbol, puts it on the stage and runs its frame 1.
    std::shared_ptr<MovieClip> startRoot();
    MovieClip* root() const { return root_.get(); }

    // --- time
    double now() const { return nowMs_; }
    // The time between ticks, held within kMinFrameIntervalMs..
    // kMaxFrameIntervalMs whatever the pack's frame rate (a rate of 0, below
    // 0 or not a number gives the longest), so the clock always moves on.
    static constexpr double kMinFrameIntervalMs = 1;
    static constexpr double kMaxFrameIntervalMs = 60000;
    double frameIntervalMs() const;
    // One tick at the current clock.
    void tick();
    // Moves the clock on by `ms`, ticking once per frame interval on the way.
    void advance(double ms);
    // Sets the clock without ticking (the back end's wall clock).
    void setClock(double ms) { nowMs_ = ms; }
    // Moves the clock on by `ms` without ticking through it, and lets the next
    // tick fall due at once: a still window passes over the ticks that would
    // only repeat the last.
    void skip(double ms);
    // Whether a tick now would change nothing by itself: no input queued, no
    // clip on the stage playing through frames, no ticker busy. Timers are
    // left to nextTimerDue().
    bool still() const;
    // When the earliest live timer falls due; none without timers.
    std::optional<double> nextTimerDue() const;
    unsigned long long tickCount() const { return ticks_; }

    // --- one-shot timers (milliseconds); skipped when `guard` has died
    int setTimeout(double ms, std::function<void()> fn, std::weak_ptr<char> guard = {});
    void clearTimeout(int id);
    size_t pendingTimers() const { return timers_.size(); }

    // --- per-tick work after the enter-frame listeners (tweens, scrollers).
    // `busy` says whether the ticker has work to do now (always, when left out).
    int addTicker(std::function<void(double dtMs)> fn, std::weak_ptr<char> guard = {}, std::function<bool()> busy = {});
    void removeTicker(int id);

    // --- input, in canvas units; queued and handled at the start of a tick.
    // `at` is the time the input came at (the clock when left out); an input
    // handled in a tick before its time counts as coming at the tick.
    void pointerDown(double x, double y, std::optional<double> at = {});
    void pointerMove(double x, double y, std::optional<double> at = {});
    void pointerUp(double x, double y, std::optional<double> at = {});
    void keyDown(unsigned charCode, unsigned keyCode, std::optional<double> at = {});
    void textInput(const std::string& utf8, std::optional<double> at = {});
    // Handles queued input at once, each input after the timers due at or
    // before its time (a tick does this first).
    void flushInput();
    // Convenience for tests: press and release at one point, then tick.
    void tap(double x, double y);

    TextField* focus() const { return focus_; }
    void setFocus(TextField* field);

    // --- output
    void trace(const std::string& line);
    void debug(const std::string& message);
    void traceFrame(const MovieClip& clip, bool jumped);
    bool traceFrames = true;
    bool traceTimers = true;

    // --- helpers for the app
    // A path of instance names from the root, for traces ("root.mcCon.clip").
    static std::string pathOf(const DisplayObject& o);

private:
    struct Timer {
        int id;
        double due;
        std::function<void()> fn;
        std::weak_ptr<char> guard;
        bool guarded;
    };
    struct Ticker {
        int id;
        std::function<void(double)> fn;
        std::weak_ptr<char> guard;
        bool guarded;
        std::function<bool()> busy;
    };
    struct Input {
        enum Kind { Down, Move, Up, Key, Text } kind;
        double x = 0, y = 0;
        unsigned charCode = 0, keyCode = 0;
        std::string text;
        double at = 0;  // when it came
    };
    void queue(Input in, std::optional<double> at);
    void handle(const Input& in);
    // Fires the timers due at or before `untilMs`, in due order.
    void runTimers(double untilMs);
    void advanceClips();
    void broadcastEnterFrame();
    void runTickers(double dt);

    Library library_;
    RuntimeServices services_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<MovieClip> root_;
    double nowMs_ = 0;
    double lastTickMs_ = 0;
    bool advanceStarted_ = false;
    unsigned long long ticks_ = 0;
    int nextId_ = 1;
    std::vector<Timer> timers_;
    std::vector<Ticker> tickers_;
    std::deque<Input> input_;
    std::weak_ptr<DisplayObject> pressTarget_;
    bool pressed_ = false;
    TextField* focus_ = nullptr;
    std::weak_ptr<DisplayObject> focusRef_;
    Runtime* previous_ = nullptr;
};

// Recording services bundled for tests: a fake audio device, platform,
// rating service, snapshot renderer and a seeded random source, with the
// trace and debug output kept in memory.
struct FakeServices {
    FakeAudioDevice audio;
    FakePlatform platform;
    FakeRatingService rating;
    FakeSnapshotRenderer snapshots;
    SeededRandom random{42};
    std::vector<std::string> traceLines;
    std::vector<std::string> debugLines;
    RuntimeServices services(const std::string& storeDir);
};

}  // namespace rt

#pragma once
// Runs the program without a window: the host's runtime on a virtual clock
// (each tick moves it on by one frame interval, nothing sleeps), fed by a
// script of input, drawing every tick into the software surface, with
// screenshots on request and a trace line per command.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "headless/Script.h"
#include "sdl/Host.h"

namespace rt::headless {

class HeadlessRunner {
public:
    HeadlessRunner(sdl::Host& host, std::string shotsDir);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Writes one line per tick to `path`: the virtual clock after the tick,
    // the tick's wall time, the part of it spent drawing (both in ms), and
    // what `frame` answers (the page shown). False when it cannot be written.
    bool setTiming(const std::string& path, std::function<int()> frame);
    // Runs the commands; kExitOk when all went through, kExitOutputLost when
    // a screenshot, the trace, the timing or the audio output could not be
    // written (said on stderr), kExitSignalBase + the signal when SIGTERM or
    // SIGINT stopped it (between two ticks: every store write is already on
    // disk). Stops early when the app exits.
    int run(const std::vector<Command>& commands);

    // Makes SIGTERM and SIGINT stop a run at its next tick; called before SDL
    // starts, which then leaves them to us.
    static void catchStopSignals();
    // The signal that asked the run to stop, or 0.
    static int stopSignal();

private:
    void tick();
    // The part of a tick after the clock moved: sound bookkeeping, drawing,
    // the timing line. `start` is when the tick began (SDL performance counter).
    void finishTick(unsigned long long start);
    void waitFor(double ms);
    bool stopping() const;
    bool shot(const std::string& file);
    // One command; false when its output (a screenshot) was lost.
    bool perform(const Command& c);
    void drag(const Command& c);
    // Ends the audio output file and the timing file; false when either lost
    // output (said on stderr).
    bool finishOutputs();
    bool finishTiming();

    sdl::Host& host_;
    std::string shotsDir_;
    std::FILE* timing_ = nullptr;
    std::string timingPath_;
    bool timingRegular_ = false;  // the file may be removed when it fails
    bool timingFailed_ = false;
    std::function<int()> timingFrame_;
};

}  // namespace rt::headless

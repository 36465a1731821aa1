#pragma once
// Runs the program without a window: the host's runtime on a virtual clock
// (each tick moves it on by one frame interval, nothing sleeps), fed by a
// script of input, drawing every tick into the software surface, with
// screenshots on request and a trace line per command.
#include <string>
#include <vector>

#include "headless/Script.h"
#include "sdl/Host.h"

namespace rt::headless {

class HeadlessRunner {
public:
    HeadlessRunner(sdl::Host& host, std::string shotsDir);
    // Runs the commands; 0 when all went through, 1 when a screenshot could
    // not be written, 128 + the signal when SIGTERM or SIGINT stopped it
    // (between two ticks: every store write is already on disk). Stops early
    // when the app exits.
    int run(const std::vector<Command>& commands);

    // Makes SIGTERM and SIGINT stop a run at its next tick; called before SDL
    // starts, which then leaves them to us.
    static void catchStopSignals();
    // The signal that asked the run to stop, or 0.
    static int stopSignal();

private:
    void tick();
    void waitFor(double ms);
    bool stopping() const;
    bool shot(const std::string& file);

    sdl::Host& host_;
    std::string shotsDir_;
};

}  // namespace rt::headless

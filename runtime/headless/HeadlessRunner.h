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
    // not be written. Stops early when the app exits.
    int run(const std::vector<Command>& commands);

private:
    void tick();
    void waitFor(double ms);
    bool shot(const std::string& file);

    sdl::Host& host_;
    std::string shotsDir_;
};

}  // namespace rt::headless

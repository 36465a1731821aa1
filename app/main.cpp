// tiravel: the program. Loads the content pack, registers the app's classes,
// shows the root symbol and runs it in a window, or headless on a script.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "AppClasses.h"
#include "BuildSettings.h"
#include "CommandLine.h"
#include "content/PackLoader.h"
#include "core/Clip.h"
#include "headless/HeadlessRunner.h"
#include "headless/Script.h"
#include "sdl/ExitStatus.h"
#include "sdl/Host.h"

namespace {

std::string defaultContent() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "./";
    SDL_free(base);
    return (std::filesystem::path(dir) / "pack").string();
}

// What the host is asked for, from the command line and the environment.
rt::sdl::HostOptions hostOptions(const app::CommandLine& line) {
    rt::sdl::HostOptions opt;
    opt.headless = line.headless();
    opt.tracePath = line.tracePath;
    opt.storeDir = line.storeDir;
    opt.shareDir = line.shareDir;
    opt.audioOut = line.audioOut;
    opt.platform = line.platform;
    if (line.windowW > 0) {
        opt.windowW = line.windowW;
        opt.windowH = line.windowH;
    }
    opt.debug = line.debug || app::debugAskedBy(std::getenv("TIRAVEL_DEBUG"));
    opt.rating.googlePlayDetails = settings::GOOGLE_PLAY_DETAILS;
    opt.rating.appStorePrefix = settings::APP_STORE_APP_PREFIX;
    return opt;
}

// Loads the pack in `dir` into `pack`; a refusal is said on stderr (a missing
// pack with how to build one) and gives the status to end with.
int loadContent(const std::string& dir, rt::Pack& pack) {
    try {
        pack = rt::loadPack(dir, rt::PackCheck::IndexWhenItMatches);
        return rt::kExitOk;
    } catch (const rt::PackError& e) {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::path(dir) / "book.json", ec)) {
            std::fprintf(stderr,
                         "tiravel: there is no content pack in %s (no book.json). Build it with `cmake --build "
                         "build` (it goes to build/pack, beside build/tiravel), or with `python3 content/build.py "
                         "--out %s`; --content DIR names another pack\n",
                         dir.c_str(), dir.c_str());
            return rt::kExitBadContent;
        }
        std::fprintf(stderr, "tiravel: the content pack %s is refused: %s\n", dir.c_str(), e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tiravel: cannot load the content pack %s: %s\n", dir.c_str(), e.what());
    }
    return rt::kExitBadContent;
}

// A stop signal that cut an opening short (a FIFO with no reader as an
// output) ends the run as a signal does, not as a failure.
int stoppedOr(int status) {
    int sig = rt::headless::HeadlessRunner::stopSignal();
    return sig ? rt::kExitSignalBase + sig : status;
}

// Starts the app on the host and runs it, headless on `commands` or in a window.
int run(const rt::Pack& pack, const rt::sdl::HostOptions& opt, const app::CommandLine& line,
        const std::vector<rt::headless::Command>& commands) {
    try {
        rt::sdl::Host host(pack, opt);
        std::string error;
        if (!host.init(error)) {
            std::fprintf(stderr, "tiravel: %s\n", error.c_str());
            return stoppedOr(host.initLostOutput() ? rt::kExitOutputLost : rt::kExitNoDisplay);
        }
        host.start(app::AppClasses::registry());
        if (opt.headless) {
            rt::headless::HeadlessRunner runner(host, line.shots);
            auto pagerFrame = [&host] {
                auto* pager = host.runtime().root()->child<rt::MovieClip>("mcCon");
                return pager ? pager->currentFrame() : 0;
            };
            if (!line.timing.empty() && !runner.setTiming(line.timing, pagerFrame)) {
                std::fprintf(stderr, "tiravel: cannot write the timing file %s\n", line.timing.c_str());
                return stoppedOr(rt::kExitOutputLost);
            }
            return runner.run(commands);
        }
        int rc = host.runWindow();
        if (host.trace().failed()) return rt::kExitOutputLost;
        return rc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tiravel: stopped by an error: %s\n", e.what());
        return rt::kExitError;
    }
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine line;
    std::string refused;
    if (!app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line, refused)) {
        std::fprintf(stderr, "tiravel: %s\n%s", refused.c_str(), app::kUsage);
        return rt::kExitUsage;
    }
    if (line.help) {
        std::fputs(app::kUsage, stdout);
        return rt::kExitOk;
    }
    rt::sdl::HostOptions opt = hostOptions(line);

    std::vector<rt::headless::Command> commands;
    if (opt.headless) {
        rt::headless::HeadlessRunner::catchStopSignals();
        try {
            commands = rt::headless::loadScript(line.script);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tiravel: %s\n", e.what());
            return rt::kExitUsage;
        }
    }

    // The pack is never freed: it lives as long as the process, and freeing
    // its many small parts would only delay the exit.
    static rt::Pack* const pack = new rt::Pack();
    if (int refusedPack = loadContent(line.content.empty() ? defaultContent() : line.content, *pack))
        return refusedPack;
    return run(*pack, opt, line, commands);
}

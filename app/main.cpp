// tiravel: the program. Loads the content pack, registers the app's classes,
// shows the root symbol and runs it in a window, or headless on a script.
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "AppClasses.h"
#include "BuildSettings.h"
#include "content/PackLoader.h"
#include "core/Clip.h"
#include "headless/HeadlessRunner.h"
#include "headless/Script.h"
#include "sdl/ExitStatus.h"
#include "sdl/Host.h"

namespace {

const char* kUsage =
    "usage: tiravel [options]\n"
    "  --content DIR      the content pack (default: the pack built next to the program)\n"
    "  --headless SCRIPT  run without a window, driven by a script of input\n"
    "  --trace FILE       write a trace of what the app does, one line per event\n"
    "  --shots DIR        where the script's screenshots go (default: the current folder)\n"
    "  --timing FILE      headless: one line per tick, 'virtual_ms tick_ms draw_ms pager_frame'\n"
    "  --platform NAME    answer the platform query with iOS or Android\n"
    "  --store DIR        the settings store folder (default: $TIRAVEL_STORE_DIR, else\n"
    "                     the platform's preference folder)\n"
    "  --share DIR        where shares are written (default: $TIRAVEL_SHARE_DIR, else\n"
    "                     <store>/share)\n"
    "  --window WxH       the window's first size (default 450x800)\n"
    "  --audio-out FILE   headless: mix the sound into a WAV file on the virtual\n"
    "                     clock (16-bit, the mixer's rate and channels)\n"
    "  --help             this text\n";

// "WIDTHxHEIGHT", each 50..10000, and nothing else.
bool windowSize(const std::string& v, int& w, int& h) {
    const char* end = v.data() + v.size();
    auto [p, e1] = std::from_chars(v.data(), end, w);
    if (e1 != std::errc() || p == end || *p != 'x') return false;
    auto [q, e2] = std::from_chars(p + 1, end, h);
    return e2 == std::errc() && q == end && w >= 50 && h >= 50 && w <= 10000 && h <= 10000;
}

std::string defaultContent() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "./";
    SDL_free(base);
    return (std::filesystem::path(dir) / "pack").string();
}

}  // namespace

int main(int argc, char** argv) {
    std::string content, script, shots, timing;
    rt::sdl::HostOptions opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tiravel: %s needs a value\n%s", name, kUsage);
                std::exit(rt::kExitUsage);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return rt::kExitOk;
        } else if (a == "--content") content = value("--content");
        else if (a == "--headless") script = value("--headless");
        else if (a == "--trace") opt.tracePath = value("--trace");
        else if (a == "--shots") shots = value("--shots");
        else if (a == "--timing") timing = value("--timing");
        else if (a == "--store") opt.storeDir = value("--store");
        else if (a == "--share") opt.shareDir = value("--share");
        else if (a == "--audio-out") opt.audioOut = value("--audio-out");
        else if (a == "--platform") {
            opt.platform = value("--platform");
            if (opt.platform != "iOS" && opt.platform != "Android") {
                std::fprintf(stderr, "tiravel: --platform takes iOS or Android, not '%s'\n", opt.platform.c_str());
                return rt::kExitUsage;
            }
        } else if (a == "--window") {
            std::string v = value("--window");
            int w = 0, h = 0;
            if (!windowSize(v, w, h)) {
                std::fprintf(stderr, "tiravel: --window takes WIDTHxHEIGHT, not '%s'\n", v.c_str());
                return rt::kExitUsage;
            }
            opt.windowW = w;
            opt.windowH = h;
        } else {
            std::fprintf(stderr, "tiravel: unknown option '%s'\n%s", a.c_str(), kUsage);
            return rt::kExitUsage;
        }
    }
    opt.headless = !script.empty();
    if (!opt.audioOut.empty() && !opt.headless) {
        std::fprintf(stderr, "tiravel: --audio-out needs --headless (a window plays to the sound card)\n");
        return rt::kExitUsage;
    }
    opt.rating.googlePlayDetails = settings::GOOGLE_PLAY_DETAILS;
    opt.rating.appStorePrefix = settings::APP_STORE_APP_PREFIX;
    if (content.empty()) content = defaultContent();

    std::vector<rt::headless::Command> commands;
    if (opt.headless) {
        rt::headless::HeadlessRunner::catchStopSignals();
        try {
            commands = rt::headless::loadScript(script);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tiravel: %s\n", e.what());
            return rt::kExitUsage;
        }
    }

    // The pack is never freed: it lives as long as the process, and freeing
    // its many small parts would only delay the exit.
    static rt::Pack* const packStore = new rt::Pack();
    rt::Pack& pack = *packStore;
    try {
        pack = rt::loadPack(content);
    } catch (const rt::PackError& e) {
        std::fprintf(stderr, "tiravel: the content pack %s is refused: %s\n", content.c_str(), e.what());
        return rt::kExitBadContent;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tiravel: cannot load the content pack %s: %s\n", content.c_str(), e.what());
        return rt::kExitBadContent;
    }

    try {
        rt::sdl::Host host(pack, opt);
        std::string error;
        if (!host.init(error)) {
            std::fprintf(stderr, "tiravel: %s\n", error.c_str());
            return host.initLostOutput() ? rt::kExitOutputLost : rt::kExitNoDisplay;
        }
        host.start(app::AppClasses::registry());
        if (opt.headless) {
            rt::headless::HeadlessRunner runner(host, shots);
            auto pagerFrame = [&host] {
                auto* pager = host.runtime().root()->child<rt::MovieClip>("mcCon");
                return pager ? pager->currentFrame() : 0;
            };
            if (!timing.empty() && !runner.setTiming(timing, pagerFrame)) {
                std::fprintf(stderr, "tiravel: cannot write the timing file %s\n", timing.c_str());
                return rt::kExitOutputLost;
            }
            return runner.run(commands);
        }
        return host.runWindow();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tiravel: stopped by an error: %s\n", e.what());
        return rt::kExitError;
    }
}

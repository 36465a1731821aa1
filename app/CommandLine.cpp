/*
 * Turns the program's arguments into a filled CommandLine or a one-line refusal. One pass over the
 * arguments matches each against a table of the options that take text, with --debug, --help and
 * --window handled apart. Checks on what a value means, or on two options together, run after that
 * pass, so the order of the options does not matter to them.
 */
#include "CommandLine.h"

#include <charconv>
#include <cstring>

namespace app {

// The parser does not read this text, so a change to the options or to the window limits must be
// made here by hand too.
const char* const kUsage =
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
    "  --window WxH       the window's first size, each side 50 to 10000 (default 450x800)\n"
    "  --audio-out FILE   headless: mix the sound into a WAV file on the virtual\n"
    "                     clock (16-bit, the mixer's rate and channels)\n"
    "  --debug            also print the app's debug lines and SDL's log (or set TIRAVEL_DEBUG=1)\n"
    "  --help             this text\n";

namespace {

// "WIDTHxHEIGHT", each side within the limits, and nothing else.
bool windowSize(const std::string& v, int& w, int& h) {
    // from_chars skips no leading blanks and reports overflow. For "450x800" the first call stops
    // at the x and the second must stop exactly at the end, so "450x", " 450x800" and "450x800px"
    // are refused.
    const char* end = v.data() + v.size();
    auto [p, e1] = std::from_chars(v.data(), end, w);
    if (e1 != std::errc() || p == end || *p != 'x') return false;
    auto [q, e2] = std::from_chars(p + 1, end, h);
    auto fits = [](int side) { return side >= kWindowMinSide && side <= kWindowMaxSide; };
    return e2 == std::errc() && q == end && fits(w) && fits(h);
}

// The member pointer lets one assignment serve the whole table, so a new text option needs a row
// there and a field in CommandLine.
struct ValueOption {
    const char* name;
    const char* takes;  // what the value is, for a refusal
    std::string CommandLine::*field;
};

const ValueOption kValueOptions[] = {
    {"--content", "a folder", &CommandLine::content},
    {"--headless", "a script file", &CommandLine::script},
    {"--trace", "a file", &CommandLine::tracePath},
    {"--shots", "a folder", &CommandLine::shots},
    {"--timing", "a file", &CommandLine::timing},
    {"--store", "a folder", &CommandLine::storeDir},
    {"--share", "a folder", &CommandLine::shareDir},
    {"--audio-out", "a file", &CommandLine::audioOut},
    {"--platform", "iOS or Android", &CommandLine::platform},
};

}  // namespace

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    out = CommandLine{};
    std::string window;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Help ends the parse at once: what follows it is not looked at, but an unknown option
            // before it has already been refused.
            out.help = true;
            return true;
        }
        if (a == "--debug") {
            out.debug = true;
            continue;
        }
        const ValueOption* opt = nullptr;
        for (const auto& o : kValueOptions)
            if (a == o.name) opt = &o;
        bool isWindow = a == "--window";
        if (!opt && !isWindow) {
            error = "unknown option '" + a + "'";
            return false;
        }
        const char* name = isWindow ? "--window" : opt->name;
        const char* takes = isWindow ? "WIDTHxHEIGHT" : opt->takes;
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = std::string(name) + " needs a value: " + takes;
            return false;
        }
        const std::string& v = args[++i];
        // The size stays text until the loop ends, so with --window given twice only the last
        // value is checked.
        if (isWindow) window = v;
        else out.*(opt->field) = v;
    }
    if (!out.platform.empty() && out.platform != "iOS" && out.platform != "Android") {
        error = "--platform takes iOS or Android, not '" + out.platform + "'";
        return false;
    }
    if (!window.empty() && !windowSize(window, out.windowW, out.windowH)) {
        error = "--window takes WIDTHxHEIGHT, each side from " + std::to_string(kWindowMinSide) + " to " +
                std::to_string(kWindowMaxSide) + ", not '" + window + "'";
        // windowSize may have written a side before it failed (40x800 leaves both set), so both go
        // back to 0, the default size.
        out.windowW = out.windowH = 0;
        return false;
    }
    if (!out.audioOut.empty() && !out.headless()) {
        error = "--audio-out needs --headless (a window plays to the sound card)";
        return false;
    }
    if (!out.timing.empty() && !out.headless()) {
        error = "--timing needs --headless (it times the ticks of a scripted run)";
        return false;
    }
    return true;
}

// The null test must come before the reads of value. Of the non-empty texts only "0" means off:
// "00" and "false" count as on.
bool debugAskedBy(const char* value) { return value && *value && std::strcmp(value, "0") != 0; }

}  // namespace app

#pragma once
// The program's exit statuses, each with one meaning (the README lists them).
namespace rt {

enum ExitStatus : int {
    kExitOk = 0,
    // Stopped by an error the program did not foresee.
    kExitError = 1,
    // A bad option, or a script that cannot be read or holds a bad line:
    // refused before anything starts.
    kExitUsage = 2,
    // The content pack is refused or cannot be loaded.
    kExitBadContent = 3,
    // No display for a window, or SDL (video, fonts, renderer) cannot start.
    kExitNoDisplay = 4,
    // A file the run writes (trace, timing, audio output, screenshot) could
    // not be written, at its opening or later: the run's own output is lost.
    kExitOutputLost = 5,
    // Ended by a stop signal: this plus the signal's number.
    kExitSignalBase = 128,
};

}  // namespace rt

#pragma once
// Scripts of input for headless runs, one command a line; '#' at the start
// of a line or after a space starts a comment, blank lines are skipped.
// Coordinates are canvas units, times milliseconds:
//   tap X Y | press X Y | move X Y | release X Y | drag X1 Y1 X2 Y2 MS
//   wait MS | type TEXT | key CODE (a number, or Enter, Backspace, Escape,
//   Tab, Space) | shot FILE (a PNG in the shots folder)
// Numbers are decimal, held to sane bounds: coordinates within kMaxCoordinate
// of the origin (far beyond any canvas), times at most kMaxWaitMs (a day).
// A script file is a regular file of at most kMaxScriptBytes.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt::headless {

inline constexpr double kMaxCoordinate = 100000;
inline constexpr double kMaxWaitMs = 24.0 * 60 * 60 * 1000;
inline constexpr size_t kMaxScriptBytes = 16u << 20;

struct Command {
    enum Kind { Tap, Press, Move, Release, Drag, Wait, Type, Key, Shot } kind = Wait;
    double a[5] = {0, 0, 0, 0, 0};
    std::string text;   // type: the text; shot: the file name
    unsigned code = 0;  // key
    int line = 0;
    std::string source;  // the line as written, for the trace
};

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses a whole script; a bad line throws a ScriptError naming the line and
// showing its start (control bytes escaped, a long line cut short).
std::vector<Command> parseScript(const std::string& text, const std::string& name = "script");
// Reads and parses the script file, without blocking; anything but a
// regular file of at most kMaxScriptBytes throws.
std::vector<Command> loadScript(const std::string& path);

}  // namespace rt::headless

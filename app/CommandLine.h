#pragma once
// The program's command line: what `tiravel` is asked to do, read from its
// arguments before anything starts. Every refusal says what the option takes.
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    std::string content;    // --content DIR; empty: the pack next to the program
    std::string script;     // --headless SCRIPT; empty: a window
    std::string shots;      // --shots DIR
    std::string timing;     // --timing FILE
    std::string tracePath;  // --trace FILE
    std::string storeDir;   // --store DIR
    std::string shareDir;   // --share DIR
    std::string audioOut;   // --audio-out FILE (headless only)
    std::string platform;   // --platform iOS|Android; empty: the machine's
    int windowW = 0;        // --window WxH; 0: the default size
    int windowH = 0;
    bool debug = false;  // --debug: the app's debug lines and SDL's log on stderr
    bool help = false;   // --help: print the usage and stop

    bool headless() const { return !script.empty(); }
};

// The smallest and largest window side --window takes.
constexpr int kWindowMinSide = 50;
constexpr int kWindowMaxSide = 10000;

// The usage text printed by --help and after a refused option.
extern const char* const kUsage;

// Reads the arguments after the program's name into `out`. False with the
// reason in `error` (one line naming the option and what it takes) for an
// unknown option, a missing or empty value, a value out of its range, or
// options that do not go together.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// Whether an environment value switches debug output on: set, and neither
// empty nor "0".
bool debugAskedBy(const char* value);

}  // namespace app

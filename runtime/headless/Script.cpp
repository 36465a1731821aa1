/*
 * Turns the text of a script into a list of checked commands. parseScript() strips each line of
 * its comment, splits off the verb and finds it in kVerbs, whose parse function fills the Command
 * through the helpers of Line. The first bad line throws a ScriptError, so a caller gets either
 * the whole list or nothing, with its numbers already within their limits.
 */
#include "headless/Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/InputFile.h"

namespace rt::headless {

namespace {

// Dropping '\r' lets files with CRLF line ends work, as getline() cuts only at '\n'.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A decimal number ("12", "-3.5", "+1e3"); no hex, no inf or nan.
bool number(const std::string& s, double& out) {
    const char* p = s.data();
    const char* end = p + s.size();
    // from_chars() takes no leading '+', so it is skipped here; without the second check "+-3"
    // would pass as -3.
    if (p != end && *p == '+') {
        ++p;
        if (p != end && *p == '-') return false;
    }
    auto [q, ec] = std::from_chars(p, end, out, std::chars_format::general);
    // All of the text must be used: "0x10" stops at the 'x' and is refused. from_chars() does
    // accept "inf" and "nan", which isfinite() turns away.
    return ec == std::errc() && q == end && std::isfinite(out);
}

// A file name inside the shots folder: relative, no '..' step.
bool safeRelative(const std::string& f) {
    if (f.empty() || f[0] == '/' || f[0] == '\\') return false;
    // Only a whole step of ".." is refused: "a/../b" fails, "a..b" passes.
    std::stringstream ss(f);
    std::string part;
    while (std::getline(ss, part, '/'))
        if (part == ".." || part.find('\\') != std::string::npos) return false;
    return true;
}

// The line without its comment: from a '#' that starts it or follows a space.
std::string stripComment(const std::string& line) {
    // "tap 10 20 # menu" loses its end, but "type a#b" keeps its '#'.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

std::string bound(double v) {
    char b[32];
    // Six significant digits at most: 0.5 stays "0.5", 1234567 becomes "1.23457e+06".
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// Text of the script for a message: control bytes escaped, and at most
// kShown bytes of that (cut on a character boundary) with the length said.
std::string excerpt(const std::string& s) {
    constexpr size_t kShown = 60;
    std::string out;
    // Declared outside the loop because its final value tells whether anything was cut. The length
    // reported is that of the original text, not of the escaped one.
    size_t i = 0;
    for (; i < s.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and be escaped as control
        // bytes without this cast.
        auto c = static_cast<unsigned char>(s[i]);
        // A character is not cut (at most three bytes follow its first).
        if (out.size() >= kShown && ((c & 0xC0) != 0x80 || out.size() >= kShown + 3)) break;
        if (c < 0x20 || c == 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
        } else out += char(c);
    }
    if (i < s.size()) out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

// One line being parsed: its words after the verb, and the refusal.
struct Line {
    // `name` and `text` refer to strings held by parseScript(), so a Line must not be kept beyond
    // its pass of the loop.
    const std::string& name;
    int lineNo;
    const std::string& text;  // the line, trimmed, no comment
    std::string rest;         // after the verb

    // Gives, for example, "demo.txt:3: too many numbers: tap 1 2 3". It never returns, and callers
    // count on that: they go on without checking again.
    [[noreturn]] void fail(const std::string& why) const {
        throw ScriptError(name + ":" + std::to_string(lineNo) + ": " + why + ": " + excerpt(text));
    }
    void numbers(Command& c, int n) const {
        std::stringstream ss(rest);
        std::string tok;
        int k = 0;
        while (ss >> tok) {
            // Tested before the number is stored, so a surplus one is never written to c.a. `n`
            // must not exceed the size of that array.
            if (k >= n) fail("too many numbers");
            if (!number(tok, c.a[k])) fail("not a number '" + excerpt(tok) + "'");
            ++k;
        }
        if (k != n) fail("expects " + std::to_string(n) + " numbers");
    }
    // `to` is exclusive: drag checks 0 to 4 and leaves a[4], its time, to time(). The limits
    // themselves are allowed.
    void coordinates(const Command& c, int from, int to) const {
        for (int k = from; k < to; ++k)
            if (std::fabs(c.a[k]) > kMaxCoordinate)
                fail("the coordinate " + bound(c.a[k]) + " is outside -" + bound(kMaxCoordinate) + ".." +
                     bound(kMaxCoordinate));
    }
    void time(double ms) const {
        if (ms < 0) fail("a negative time");
        if (ms > kMaxWaitMs) fail("the time " + bound(ms) + " ms is beyond a day (" + bound(kMaxWaitMs) + " ms)");
    }
};

void point(const Line& l, Command& c) {
    l.numbers(c, 2);
    l.coordinates(c, 0, 2);
}

void drag(const Line& l, Command& c) {
    l.numbers(c, 5);
    l.coordinates(c, 0, 4);
    l.time(c.a[4]);
}

void wait(const Line& l, Command& c) {
    l.numbers(c, 1);
    l.time(c.a[0]);
}

void text(const Line& l, Command& c) {
    if (l.rest.empty()) l.fail("no text");
    // The rest is already trimmed: inner spaces are typed, those at either end are not.
    c.text = l.rest;
}

void key(const Line& l, Command& c) {
    static const struct {
        const char* name;
        unsigned code;
    } kNames[] = {{"Enter", 13}, {"Return", 13}, {"Backspace", 8}, {"Escape", 27}, {"Tab", 9}, {"Space", 32}};
    // Names match by exact case; anything else must be a number, so "key 65" works while "key
    // enter" and "key A" are refused.
    for (auto& k : kNames)
        if (l.rest == k.name) {
            c.code = k.code;
            return;
        }
    double v = 0;
    // The range is checked before the cast below, as converting a double that does not fit is
    // undefined. "1e1" is accepted as 10, "13.5" is not.
    if (!number(l.rest, v) || v < 0 || v > 0x10FFFF || v != std::floor(v)) l.fail("not a key code");
    c.code = unsigned(v);
}

void shot(const Line& l, Command& c) {
    if (!safeRelative(l.rest)) l.fail("the file must be a relative name inside the shots folder");
    c.text = l.rest;
    // "menu" becomes "menu.png"; the case counts, so "menu.PNG" becomes "menu.PNG.png". The size
    // test comes first because the subtraction would wrap on a shorter name.
    if (c.text.size() < 4 || c.text.substr(c.text.size() - 4) != ".png") c.text += ".png";
}

// A new verb needs a row here, a Command::Kind and a case in HeadlessRunner::perform().
const struct Verb {
    const char* name;
    Command::Kind kind;
    void (*parse)(const Line&, Command&);
} kVerbs[] = {
    {"tap", Command::Tap, point},         {"press", Command::Press, point}, {"move", Command::Move, point},
    {"release", Command::Release, point}, {"drag", Command::Drag, drag},    {"wait", Command::Wait, wait},
    {"type", Command::Type, text},        {"key", Command::Key, key},       {"shot", Command::Shot, shot},
};

}  // namespace

std::vector<Command> parseScript(const std::string& text, const std::string& name) {
    std::vector<Command> out;
    std::stringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so messages give the line's place in the file.
        ++lineNo;
        std::string trimmed = trim(stripComment(raw));
        if (trimmed.empty()) continue;
        size_t sp = trimmed.find_first_of(" \t");
        std::string verb = trimmed.substr(0, sp);
        // "drag 0 0 100 0 200" gives the verb "drag" and the rest "0 0 100 0 200"; a verb on its
        // own has an empty rest, which its parse function must refuse.
        Line line{name, lineNo, trimmed, sp == std::string::npos ? "" : trim(trimmed.substr(sp))};
        const Verb* v = nullptr;
        for (auto& k : kVerbs)
            if (verb == k.name) v = &k;
        if (!v) line.fail("unknown command '" + excerpt(verb) + "'");
        Command c;
        c.kind = v->kind;
        c.line = lineNo;
        // Kept without its comment; the runner writes it to the trace.
        c.source = trimmed;
        v->parse(line, c);
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<Command> loadScript(const std::string& path) {
    InputFile f = readInputFile(path, kMaxScriptBytes);
    if (f.status == InputFileStatus::Folder)
        throw ScriptError("the script " + path + " is a folder, not a file of commands");
    if (f.status != InputFileStatus::Read)
        throw ScriptError("the script " + path + " " + inputFileProblem(f.status, kMaxScriptBytes));
    // The path serves as the name that starts each message about a line.
    return parseScript(f.text, path);
}

}  // namespace rt::headless

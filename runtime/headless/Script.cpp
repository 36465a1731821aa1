#include "headless/Script.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rt::headless {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// A file name inside the shots folder: relative, no '..' step.
bool safeRelative(const std::string& f) {
    if (f.empty() || f[0] == '/' || f[0] == '\\') return false;
    std::stringstream ss(f);
    std::string part;
    while (std::getline(ss, part, '/'))
        if (part == ".." || part.find('\\') != std::string::npos) return false;
    return true;
}

// The line without its comment: from a '#' that starts it or follows a space.
std::string stripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

std::string bound(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

}  // namespace

std::vector<Command> parseScript(const std::string& text, const std::string& name) {
    std::vector<Command> out;
    std::stringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(stripComment(raw));
        if (line.empty()) continue;
        auto fail = [&](const std::string& why) {
            throw ScriptError(name + ":" + std::to_string(lineNo) + ": " + why + ": " + line);
        };
        size_t sp = line.find_first_of(" \t");
        std::string verb = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : trim(line.substr(sp));
        Command c;
        c.line = lineNo;
        c.source = line;
        auto coordinates = [&](int from, int to) {
            for (int k = from; k < to; ++k)
                if (std::fabs(c.a[k]) > kMaxCoordinate)
                    fail("the coordinate " + bound(c.a[k]) + " is outside -" + bound(kMaxCoordinate) + ".." +
                         bound(kMaxCoordinate));
        };
        auto time = [&](double ms) {
            if (ms < 0) fail("a negative time");
            if (ms > kMaxWaitMs) fail("the time " + bound(ms) + " ms is beyond a day (" + bound(kMaxWaitMs) + " ms)");
        };
        auto nums = [&](int n) {
            std::stringstream ss(rest);
            std::string tok;
            int k = 0;
            while (ss >> tok) {
                if (k >= n) fail("too many numbers");
                if (!number(tok, c.a[k])) fail("not a number '" + tok + "'");
                ++k;
            }
            if (k != n) fail("expects " + std::to_string(n) + " numbers");
        };
        if (verb == "tap" || verb == "press" || verb == "move" || verb == "release") {
            c.kind = verb == "tap"     ? Command::Tap
                     : verb == "press" ? Command::Press
                     : verb == "move"  ? Command::Move
                                       : Command::Release;
            nums(2);
            coordinates(0, 2);
        } else if (verb == "drag") {
            c.kind = Command::Drag;
            nums(5);
            coordinates(0, 4);
            time(c.a[4]);
        } else if (verb == "wait") {
            c.kind = Command::Wait;
            nums(1);
            time(c.a[0]);
        } else if (verb == "type") {
            c.kind = Command::Type;
            if (rest.empty()) fail("no text");
            c.text = rest;
        } else if (verb == "key") {
            c.kind = Command::Key;
            if (rest == "Enter" || rest == "Return") c.code = 13;
            else if (rest == "Backspace") c.code = 8;
            else if (rest == "Escape") c.code = 27;
            else if (rest == "Tab") c.code = 9;
            else if (rest == "Space") c.code = 32;
            else {
                double v = 0;
                if (!number(rest, v) || v < 0 || v > 0x10FFFF || v != std::floor(v)) fail("not a key code");
                c.code = unsigned(v);
            }
        } else if (verb == "shot") {
            c.kind = Command::Shot;
            if (!safeRelative(rest)) fail("the file must be a relative name inside the shots folder");
            c.text = rest;
            if (c.text.size() < 4 || c.text.substr(c.text.size() - 4) != ".png") c.text += ".png";
        } else {
            fail("unknown command '" + verb + "'");
        }
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<Command> loadScript(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw ScriptError("the script " + path + " is a folder, not a file of commands");
    std::ifstream f(path, std::ios::binary);
    if (!f) throw ScriptError("cannot read the script " + path);
    std::stringstream ss;
    ss << f.rdbuf();
    if (f.bad()) throw ScriptError("cannot read the script " + path);
    return parseScript(ss.str(), path);
}

}  // namespace rt::headless

/*
 * Writes event lines to the trace file. line() puts the clock in front and hands over to raw(),
 * which escapes, writes and flushes; after one failed write raw() drops everything until open()
 * starts a file afresh.
 */
#include "sdl/TraceLog.h"

#include <cerrno>
#include <cstring>

namespace rt::sdl {

TraceLog::~TraceLog() {
    if (file_) std::fclose(file_);
}

bool TraceLog::open(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    path_ = path;
    failed_ = false;
    return file_ != nullptr;
}

void TraceLog::line(const std::string& text) {
    if (!file_) return;
    char buf[32];
    // Whole milliseconds, padded on the left to eight characters: 1234.4 gives four spaces, then
    // 1234.
    std::snprintf(buf, sizeof buf, "%8.0f ", clock_ ? clock_() : 0.0);
    raw(buf + text);
}

void TraceLog::raw(const std::string& text) {
    if (!file_ || failed_) return;
    std::string out = traceText(text) + '\n';
    // Flushed per line, so that a run that dies still leaves its trace.
    bool ok = std::fwrite(out.data(), 1, out.size(), file_) == out.size();
    if (std::fflush(file_) == 0 && ok) return;
    failed_ = true;
    std::fprintf(stderr, "tiravel: cannot write the trace file %s (%s); the trace stops here\n", path_.c_str(),
                 std::strerror(errno));
}

std::string traceText(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // Read as unsigned, so that bytes of 0x80 and up (UTF-8 letters) are not taken for control
    // characters and pass unchanged.
    for (unsigned char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
        } else out.push_back(char(c));
    }
    return out;
}

}  // namespace rt::sdl

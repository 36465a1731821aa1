#include "sdl/TraceLog.h"

namespace rt::sdl {

TraceLog::~TraceLog() {
    if (file_) std::fclose(file_);
}

bool TraceLog::open(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void TraceLog::line(const std::string& text) {
    if (!file_) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%8.0f ", clock_ ? clock_() : 0.0);
    raw(buf + text);
}

void TraceLog::raw(const std::string& text) {
    if (!file_) return;
    std::fputs(traceText(text).c_str(), file_);
    std::fputc('\n', file_);
    // Flushed per line, so that a run that dies still leaves its trace.
    std::fflush(file_);
}

std::string traceText(const std::string& s) {
    std::string out;
    out.reserve(s.size());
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

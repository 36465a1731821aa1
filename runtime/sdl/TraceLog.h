#pragma once
// The trace file: one line per event, each led by the runtime's clock in
// milliseconds (the same form the runtime's own trace lines take). Each line
// is flushed as it is written; the first write that fails (a full disk) is
// said on stderr, and the trace writes nothing more.
#include <cstdio>
#include <functional>
#include <string>

namespace rt::sdl {

class TraceLog {
public:
    TraceLog() = default;
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // Opens (truncates) the file; false when it cannot be written.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    // Whether a line could not be written: the trace is incomplete.
    bool failed() const { return failed_; }
    // The clock that leads each line; none gives 0.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // A line with the clock in front.
    void line(const std::string& text);
    // A line already led by the clock (the runtime's own lines).
    void raw(const std::string& text);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
    std::function<double()> clock_;
};

// Text for a trace line: newlines and other control characters escaped, so
// that one event stays one line.
std::string traceText(const std::string& s);

}  // namespace rt::sdl

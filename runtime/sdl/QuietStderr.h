#pragma once
// Silences standard error while a platform library probes the machine: ALSA,
// for one, writes its failed probes (no sound card, no default device) to
// stderr itself, past SDL's log. While a QuietStderr lives, what is written to
// file descriptor 2 by this process goes nowhere; the old stderr is back when
// it ends. It does nothing when `active` is false (debug output asked for).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace rt::sdl {

class QuietStderr {
public:
    explicit QuietStderr(bool active) {
        if (!active) return;
        std::fflush(stderr);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        saved_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
        if (saved_ >= 0 && ::dup2(null, 2) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
        ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace rt::sdl

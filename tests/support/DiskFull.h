#pragma once
// A full disk, simulated without root or a file system of its own: while
// one lives, files this process (and any program it starts) writes cannot
// grow past `bytes` (room enough for a message captured in a file), and a write beyond fails with EFBIG as one on a
// full disk fails with ENOSPC. SIGXFSZ, which such a write would raise, is ignored.
#include <csignal>

#include <sys/resource.h>

namespace fixture {

class DiskFull {
public:
    explicit DiskFull(rlim_t bytes = 1024) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~DiskFull() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace fixture

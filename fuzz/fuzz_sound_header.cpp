// The check of a sound file's first bytes (WAV chunks stepped over by their
// sizes, Ogg pages): any file must give an answer, never a crash or a read
// out of bounds.
#include <cstdint>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "content/SoundCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int fd = ::memfd_create("sound", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != ssize_t(size)) return 0;
    rt::checkSoundFile(AT_FDCWD, path.c_str());
    return 0;
}

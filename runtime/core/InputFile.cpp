/*
 * Opens a path without blocking, checks the open descriptor and reads it in blocks, turning the
 * outcome into a status. Text is handed back only together with Read; the other exits leave it
 * empty. inputFileProblem puts a status into words.
 */
#include "core/InputFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

InputFile readInputFile(const std::string& path, size_t maxBytes) {
    InputFile out;
    int fd;
    do {
        // O_NONBLOCK: opening a FIFO with no writer returns at once.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        out.status = errno == ENOENT   ? InputFileStatus::Missing
                     : errno == EISDIR ? InputFileStatus::Folder
                                       : InputFileStatus::Unreadable;
        return out;
    }
    // fstat asks about the descriptor, not the path, so what is checked is what gets read even if
    // the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        // The status still holds its initial Unreadable here.
        return out;
    }
    if (S_ISDIR(st.st_mode)) out.status = InputFileStatus::Folder;
    else if (!S_ISREG(st.st_mode)) out.status = InputFileStatus::NotRegular;
    else if (size_t(st.st_size) > maxBytes) out.status = InputFileStatus::TooLarge;
    else out.status = InputFileStatus::Read;
    if (out.status != InputFileStatus::Read) {
        ::close(fd);
        return out;
    }
    // Read to the end, but never past the bound: the file may grow meanwhile.
    out.text.reserve(size_t(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.status = InputFileStatus::Unreadable;
            break;
        }
        if (n == 0) break;
        // Tested before appending, so the text never outgrows maxBytes. With a limit of 100000 and
        // a file that has grown to 140000, a full first block of 65536 fits; a full second one
        // would make 131072 and ends as TooLarge.
        if (out.text.size() + size_t(n) > maxBytes) {
            out.status = InputFileStatus::TooLarge;
            break;
        }
        out.text.append(buf, size_t(n));
    }
    ::close(fd);
    // A failure partway through leaves a partial text, which must not reach the caller.
    if (out.status != InputFileStatus::Read) out.text.clear();
    return out;
}

std::string inputFileProblem(InputFileStatus status, size_t maxBytes) {
    switch (status) {
    case InputFileStatus::Read: return "was read";
    case InputFileStatus::Missing: return "does not exist";
    case InputFileStatus::Folder: return "is a folder";
    case InputFileStatus::NotRegular: return "is not a regular file (a pipe, a device or a socket)";
    case InputFileStatus::TooLarge: return "is larger than " + std::to_string(maxBytes) + " bytes";
    case InputFileStatus::Unreadable: break;
    }
    return "cannot be read";
}

}  // namespace rt

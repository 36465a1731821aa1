#pragma once
// Reading a file that comes from outside the program (a script, a store
// file): opened without blocking, so a FIFO or a device never holds the
// program up, and read only when it is a regular file of at most a set size,
// so a link to /dev/zero or a huge file never fills the memory.
#include <cstddef>
#include <string>

namespace rt {

enum class InputFileStatus { Read, Missing, Folder, NotRegular, TooLarge, Unreadable };

struct InputFile {
    InputFileStatus status = InputFileStatus::Unreadable;
    std::string text;  // the whole file when `status` is Read
};

// Reads `path` whole when it is a regular file of at most `maxBytes`.
InputFile readInputFile(const std::string& path, size_t maxBytes);

// Why a file was not read, in words that follow "the file ... ": "is a
// folder", "is not a regular file", "is larger than N bytes", ...
std::string inputFileProblem(InputFileStatus status, size_t maxBytes);

}  // namespace rt

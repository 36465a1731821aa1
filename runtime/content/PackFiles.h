#pragma once
// The files of a pack: reading a whole file that must be a regular one, the
// check that a sound file begins as a sound the mixer decodes, the pack's
// folders opened once, and the checks of many sound files on a few threads of
// their own.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "content/SoundCheck.h"

namespace rt::packread {

// A size in whole MiB, for messages.
std::string mib(std::uint64_t bytes);

// The bytes of a file followed by simdjson::SIMDJSON_PADDING zero bytes, so
// that simdjson reads any stretch of them in place, in memory that is mapped
// whole at once rather than a page at a time as it is filled.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(FileBytes&& o) noexcept { *this = std::move(o); }
    FileBytes& operator=(FileBytes&& o) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() { release(); }

    // Room for `n` bytes and the padding, all zero; false when there is none.
    bool allocate(size_t n);
    char* data() { return data_; }
    const char* data() const { return data_; }
    size_t size() const { return size_; }
    std::string_view view() const { return {data_, size_}; }

private:
    void release();
    char* data_ = nullptr;
    size_t size_ = 0, mapped_ = 0;
};

// A file kept open to read stretches of it when they are wanted: opened
// without blocking, and only if it is a regular file of at most `maxBytes`.
// Nothing is mapped, so a file cut short while it is open gives a failed
// read, never a fault.
class OpenFile {
public:
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();

    bool open(const std::string& path, std::uint64_t maxBytes);
    size_t size() const { return size_; }
    // `length` bytes from `at` into `out`, with simdjson's padding after them.
    bool read(size_t at, size_t length, std::vector<char>& out) const;
    // Appends `length` bytes from `at` to `out`.
    bool append(size_t at, size_t length, std::string& out) const;
    // The XXH3-64 digest of the whole file, read through a small buffer;
    // nothing when it cannot be read whole.
    std::optional<std::uint64_t> digest() const;

private:
    bool readFully(size_t at, size_t length, char* to) const;
    int fd_ = -1;
    size_t size_ = 0;
};

// What reading a whole file came to.
enum class ReadFile { Ok, Unreadable, TooLarge };

// Reads the whole of `path` into `out` (with simdjson's padding after it),
// opened without blocking; anything but a regular file of at most `maxBytes`
// is not read.
ReadFile readWholeFile(const std::string& path, std::uint64_t maxBytes, FileBytes& out);

// The folders of a pack's files, each opened once, so that checking a file
// looks up its name alone rather than the whole path.
class Folders {
public:
    explicit Folders(const std::string& packDir) : packDir_(packDir) {}
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;
    ~Folders();

    // The folder holding `file` (relative to the pack unless absolute), or -1
    // with errno set when it cannot be opened; `name` is set to the file's name.
    int of(const std::string& file, std::string& name);

private:
    std::string packDir_;
    std::unordered_map<std::string, int> fds_;  // a folder's fd, or minus the errno of opening it
};

// Checks the headers of a pack's sound files. With many files, worker threads
// take them in turn while the caller goes on reading the book; the answer is
// the first file in the book's order that fails, whatever order they ran in.
class SoundChecks {
public:
    SoundChecks() = default;
    SoundChecks(const SoundChecks&) = delete;
    SoundChecks& operator=(const SoundChecks&) = delete;
    ~SoundChecks() { join(); }

    // A file `name` in the folder `dirFd`, or in a folder that could not be
    // opened (dirFd -1, dirErrno why).
    void add(int dirFd, int dirErrno, std::string name) { items_.push_back({dirFd, dirErrno, std::move(name)}); }

    void start() {
        results_.assign(items_.size(), SoundFile::Ok);
        started_ = true;
        if (items_.size() < kFilesPerWorker) return;
        const size_t cores = std::max(1u, std::thread::hardware_concurrency());
        const size_t workers = std::min({kMaxWorkers, cores - 1, items_.size() / kFilesPerWorker});
        try {
            for (size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // no thread to be had: finish() checks what is left
        }
    }

    // Checks what no worker has taken, waits for the workers, and gives the
    // index of the first file that fails and how, or nothing.
    std::optional<std::pair<size_t, SoundFile>> finish() {
        if (!started_) start();
        work();
        join();
        for (size_t i = 0; i < results_.size(); ++i)
            if (results_[i] != SoundFile::Ok) return std::pair{i, results_[i]};
        return std::nullopt;
    }

private:
    static constexpr size_t kFilesPerWorker = 64, kMaxWorkers = 4;

    struct Item {
        int dirFd;
        int dirErrno;
        std::string name;
    };

    void work() {
        for (size_t i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < items_.size();) {
            const Item& it = items_[i];
            results_[i] = it.dirFd >= 0                                     ? checkSoundFile(it.dirFd, it.name.c_str())
                          : it.dirErrno == ENOENT || it.dirErrno == ENOTDIR ? SoundFile::Missing
                                                                            : SoundFile::Unreadable;
        }
    }

    void join() {
        for (std::thread& t : workers_) t.join();
        workers_.clear();
    }

    std::vector<Item> items_;
    std::vector<SoundFile> results_;
    std::atomic<size_t> next_{0};
    std::vector<std::thread> workers_;
    bool started_ = false;
};

}  // namespace rt::packread

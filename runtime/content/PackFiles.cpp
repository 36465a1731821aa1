#include "content/PackFiles.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <xxhash.h>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "content/PackLimits.h"

namespace rt::packread {
namespace {

constexpr size_t kSoundHead = 512;  // enough for an Ogg page header and its first packet

bool startsWith(const unsigned char* p, size_t n, const char* magic, size_t len) {
    return n >= len && std::memcmp(p, magic, len) == 0;
}

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// `size` bytes of the file from `at`: from the head already read, or read.
bool bytesAt(int fd, const unsigned char* head, size_t n, std::uint64_t at, unsigned char* out, size_t size) {
    if (at + size <= n) {
        std::memcpy(out, head + at, size);
        return true;
    }
    return n == kSoundHead && ::pread(fd, out, size, off_t(at)) == ssize_t(size);  // a short head is the whole file
}

// A RIFF WAVE file with a whole "fmt " chunk of at least 16 bytes. The chunks
// before it are stepped over by their sizes, reading only their headers.
bool isWave(int fd, const unsigned char* head, size_t n) {
    if (!startsWith(head, n, "RIFF", 4) || n < 12 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
    std::uint64_t at = 12;
    for (int chunk = 0; chunk < 64; ++chunk) {
        unsigned char h[8];
        if (!bytesAt(fd, head, n, at, h, 8)) return false;
        std::uint32_t size = le32(h + 4);
        if (std::memcmp(h, "fmt ", 4) == 0) {
            unsigned char body[16];
            return size >= 16 && bytesAt(fd, head, n, at + 8, body, 16);
        }
        at += 8 + std::uint64_t(size) + (size & 1);
    }
    return false;
}

// An Ogg stream whose first page begins a stream and carries, as its first
// packet, a Vorbis identification header or an Opus head.
bool isOgg(const unsigned char* head, size_t n) {
    if (!startsWith(head, n, "OggS", 4) || n < 27 || head[4] != 0 || !(head[5] & 0x02)) return false;
    const size_t packet = 27 + size_t(head[26]);
    if (packet > n) return false;
    return startsWith(head + packet, n - packet, "\x01vorbis", 7) ||
           startsWith(head + packet, n - packet, "OpusHead", 8);
}

}  // namespace

std::string mib(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

FileBytes& FileBytes::operator=(FileBytes&& o) noexcept {
    if (this != &o) {
        release();
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
        mapped_ = std::exchange(o.mapped_, 0);
    }
    return *this;
}

bool FileBytes::allocate(size_t n) {
    release();
    const size_t want = n + simdjson::SIMDJSON_PADDING;
    void* p = ::mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) return false;
    data_ = static_cast<char*>(p);
    size_ = n;
    mapped_ = want;
    return true;
}

void FileBytes::release() {
    if (data_) ::munmap(data_, mapped_);
    data_ = nullptr;
    size_ = mapped_ = 0;
}

OpenFile::~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool OpenFile::open(const std::string& path, std::uint64_t maxBytes) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || std::uint64_t(st.st_size) > maxBytes) return false;
    size_ = size_t(st.st_size);
    return true;
}

bool OpenFile::readFully(size_t at, size_t length, char* to) const {
    if (at > size_ || length > size_ - at) return false;
    for (size_t got = 0; got < length;) {
        ssize_t n = ::pread(fd_, to + got, length - got, off_t(at + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

bool OpenFile::read(size_t at, size_t length, std::vector<char>& out) const {
    out.resize(length + simdjson::SIMDJSON_PADDING);
    std::fill(out.begin() + std::ptrdiff_t(length), out.end(), '\0');
    return readFully(at, length, out.data());
}

bool OpenFile::append(size_t at, size_t length, std::string& out) const {
    const size_t from = out.size();
    out.resize(from + length);
    return readFully(at, length, out.data() + from);
}

std::optional<std::uint64_t> OpenFile::digest() const {
    std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
    if (!state || XXH3_64bits_reset(state.get()) != XXH_OK) return std::nullopt;
    std::vector<char> buffer(256 << 10);  // stays in the cache as the hash reads it
    for (size_t at = 0; at < size_;) {
        const size_t n = std::min(buffer.size(), size_ - at);
        if (!readFully(at, n, buffer.data()) || XXH3_64bits_update(state.get(), buffer.data(), n) != XXH_OK)
            return std::nullopt;
        at += n;
    }
    return XXH3_64bits_digest(state.get());
}

ReadFile readWholeFile(const std::string& path, std::uint64_t maxBytes, FileBytes& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return ReadFile::Unreadable;
    struct stat st {};
    ReadFile result = ReadFile::Ok;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) result = ReadFile::Unreadable;
    else if (std::uint64_t(st.st_size) > maxBytes) result = ReadFile::TooLarge;
    if (result != ReadFile::Ok) {
        ::close(fd);
        return result;
    }
    FileBytes text;
    if (!text.allocate(size_t(st.st_size))) {
        ::close(fd);
        return ReadFile::Unreadable;
    }
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got != text.size()) return ReadFile::Unreadable;
    out = std::move(text);
    return ReadFile::Ok;
}

Folders::~Folders() {
    for (auto& [path, fd] : fds_)
        if (fd >= 0) ::close(fd);
}

int Folders::of(const std::string& file, std::string& name) {
    const size_t slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash == 0 ? 1 : slash);
    name = slash == std::string::npos ? file : file.substr(slash + 1);
    if (file[0] != '/')
        folder = (packDir_.empty() ? std::string(".") : packDir_) + (folder.empty() ? "" : "/" + folder);
    auto it = fds_.find(folder);
    if (it == fds_.end()) {
        int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        it = fds_.emplace(folder, fd < 0 ? -errno : fd).first;
    }
    if (it->second < 0) errno = -it->second;
    return it->second < 0 ? -1 : it->second;
}

}  // namespace rt::packread

namespace rt {

// Reads the first bytes of the file `name` in the folder `dirFd` (opened
// without blocking on a pipe) and checks that they begin one of the sounds a
// pack may hold. Anything but a regular file in the file's place (a folder,
// a pipe, a device) counts as missing.
SoundFile checkSoundFile(int dirFd, const char* name) {
    int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? SoundFile::Missing : SoundFile::Unreadable;
    struct stat st {};
    SoundFile result = SoundFile::NotSound;
    unsigned char head[packread::kSoundHead];
    ssize_t got = 0;
    if (::fstat(fd, &st) != 0) result = SoundFile::Unreadable;
    else if (!S_ISREG(st.st_mode)) result = SoundFile::Missing;
    else if (std::uint64_t(st.st_size) > limits::kMaxFileBytes) result = SoundFile::TooLarge;
    else if ((got = ::pread(fd, head, sizeof head, 0)) < 0) result = SoundFile::Unreadable;
    else if (packread::isOgg(head, size_t(got)) || packread::isWave(fd, head, size_t(got))) result = SoundFile::Ok;
    ::close(fd);
    return result;
}

}  // namespace rt

#include "core/SharedObject.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/InputFile.h"
#include "core/JsonDepth.h"
#include "core/Runtime.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

std::string g_directory;
std::function<bool(SharedObject::FlushStep)> g_faultHook;
std::map<std::string, std::shared_ptr<SharedObject>> g_cache;  // by folder + '\0' + name

bool injected(SharedObject::FlushStep step) { return g_faultHook && g_faultHook(step); }

std::string currentDirectory() {
    if (Runtime::hasCurrent()) {
        const std::string& dir = Runtime::current().services().storeDir;
        if (!dir.empty()) return dir;
    }
    return g_directory;
}

bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Moves an unreadable file aside under the first unused "<file>.corrupt-<n>",
// and says why on stderr.
void keepAside(const std::string& path, const std::string& why) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0 || errno != ENOENT) continue;  // taken, a dangling link too
        fs::rename(path, aside, ec);
        std::fprintf(stderr, "tiravel: the store file %s %s; %s, and the store starts empty\n", path.c_str(),
                     why.c_str(),
                     ec ? ("it cannot be moved aside (" + ec.message() + ")").c_str()
                        : ("it is kept aside as " + aside).c_str());
        return;
    }
}

// A real flush failure, said on stderr with the system's reason: once for
// each store folder, however many flushes of its files fail after it.
bool flushFailed(const std::string& path, const char* step, int why) {
    static std::mutex lock;
    static std::set<std::string> said;
    std::lock_guard<std::mutex> held(lock);
    if (said.insert(fs::path(path).parent_path().string()).second)
        std::fprintf(stderr, "tiravel: cannot write the store file %s (%s: %s); settings are not kept\n", path.c_str(),
                     step, std::strerror(why));
    return false;
}

}  // namespace

std::string SharedObject::fileNameFor(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + ".json";
}

SharedObject::SharedObject(std::string name, std::string dir) : name_(std::move(name)), dir_(std::move(dir)) {
    if (!dir_.empty()) path_ = (fs::path(dir_) / fileNameFor(name_)).string();
}

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name) {
    if (name.empty()) return nullptr;
    std::string dir = currentDirectory();
    std::string key = dir + '\0' + name;
    auto it = g_cache.find(key);
    if (it != g_cache.end()) return it->second;
    std::shared_ptr<SharedObject> so(new SharedObject(name, dir));
    so->load();
    g_cache[key] = so;
    return so;
}

void SharedObject::setDirectory(const std::string& dir) { g_directory = dir; }
void SharedObject::setFaultHook(std::function<bool(FlushStep)> hook) { g_faultHook = std::move(hook); }
void SharedObject::resetCache() { g_cache.clear(); }

void SharedObject::load() {
    data = nlohmann::json::object();
    if (path_.empty()) return;
    InputFile f = readInputFile(path_, kMaxFileBytes);
    if (f.status == InputFileStatus::Missing) return;  // no file yet: an empty store
    if (f.status != InputFileStatus::Read) return keepAside(path_, inputFileProblem(f.status, kMaxFileBytes));
    // Checked before the parser or anything recursive sees the text.
    if (!jsonNestingWithin(f.text, kMaxDepth))
        return keepAside(path_, "nests deeper than " + std::to_string(kMaxDepth) + " levels");
    try {
        auto parsed = nlohmann::json::parse(f.text, nullptr, /*allow_exceptions=*/false);
        if (parsed.is_object()) {
            data = std::move(parsed);
            return;
        }
    } catch (...) {
        // fall through: the file is kept aside like any unreadable one
    }
    keepAside(path_, "is not a JSON object");
}

bool SharedObject::flush() {
    if (path_.empty() || !data.is_object()) return false;
    std::string text;
    try {
        // Invalid UTF-8 in a string is replaced rather than thrown on.
        text = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (...) {
        return false;
    }
    // What could not be read back is never written over what can.
    if (text.size() > kMaxFileBytes || !jsonNestingWithin(text, kMaxDepth)) return false;
    std::error_code ec;
    fs::create_directories(dir_, ec);

    const std::string tmp = path_ + ".tmp";
    // A real failure removes the temp file; an injected one leaves it, as a
    // crash would.
    auto fail = [&](int fd, const char* step) {
        int why = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return flushFailed(path_, step, why);
    };

    if (injected(FlushStep::OpenTemp)) return false;
    // Whatever stands at the temp name (a crash's leftover, or a link planted
    // there) is removed, never written through: the file is made anew, and
    // the open fails rather than follow a link put back in between.
    if (::unlink(tmp.c_str()) != 0 && (errno == EISDIR || errno == EPERM)) fs::remove_all(tmp, ec);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(-1, "open");

    if (injected(FlushStep::Write)) {
        writeAll(fd, text.data(), text.size() / 2);  // torn mid-write
        ::close(fd);
        return false;
    }
    if (!writeAll(fd, text.data(), text.size())) return fail(fd, "write");

    if (injected(FlushStep::Sync)) {
        ::close(fd);
        return false;
    }
    if (::fsync(fd) != 0) return fail(fd, "sync");

    if (injected(FlushStep::Close)) {
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) return fail(-1, "close");

    if (injected(FlushStep::Rename)) return false;
    if (::rename(tmp.c_str(), path_.c_str()) != 0) return fail(-1, "rename");
    // The new contents are in place from here on.
    if (Runtime::hasCurrent())
        Runtime::current().trace("store write " + fs::path(path_).filename().string() + " " +
                                 std::to_string(text.size()) + " bytes");

    if (injected(FlushStep::SyncDir)) return false;
    return syncDirectory(dir_) || flushFailed(path_, "sync the folder", errno);
}

void SharedObject::clear() {
    data = nlohmann::json::object();
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove(path_, ec);
    if (!ec) syncDirectory(dir_);
}

}  // namespace rt

#include "content/PackLoader.h"

#include "content/PackLimits.h"
#include "content/SoundCheck.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {
namespace {

namespace fs = std::filesystem;

// Where a fault lies: the part of the book ("symbol 'mcCon'", none at the top
// level) and the field path inside it ("children[3].to"). A chain of steps on
// the stack, made into text only when something fails, so that checking a
// valid book costs no string building.
struct Ctx {
    static constexpr size_t kNoIndex = size_t(-1);
    const Ctx* parent = nullptr;
    std::string_view part;    // the chain's root: "symbol", "sound", "image" or empty
    std::string_view name;    // the root: the id; a member step: the key
    size_t index = kNoIndex;  // an element step

    static Ctx of(std::string_view part, std::string_view id) { return {nullptr, part, id, kNoIndex}; }
    // A step keeps a pointer to the one before it: never step from a temporary.
    Ctx at(std::string_view key) const& { return {this, {}, key, kNoIndex}; }
    Ctx idx(size_t i) const& { return {this, {}, {}, i}; }
    Ctx at(std::string_view) const&& = delete;
    Ctx idx(size_t) const&& = delete;

    std::string where() const {
        const Ctx* c = this;
        while (c->parent) c = c->parent;
        return c->part.empty() ? std::string() : std::string(c->part) + " '" + std::string(c->name) + "'";
    }
    std::string field() const {
        std::vector<const Ctx*> steps;
        for (const Ctx* c = this; c->parent; c = c->parent) steps.push_back(c);
        std::string f;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if ((*it)->index != kNoIndex) f += "[" + std::to_string((*it)->index) + "]";
            else f += (f.empty() ? "" : ".") + std::string((*it)->name);
        }
        return f;
    }
};

[[noreturn]] void failText(const std::string& where, const std::string& field, const std::string& what) {
    std::string m = "book.json: ";
    if (!where.empty()) m += where + ": ";
    if (!field.empty()) m += field + ": ";
    throw PackError(m + what);
}

[[noreturn]] void fail(const Ctx& c, const std::string& what) { failText(c.where(), c.field(), what); }

std::string inQuotes(const std::string& s) { return "'" + s + "'"; }

std::string num(double d) {
    if (d == std::floor(d) && std::abs(d) < 1e15) return std::to_string(std::int64_t(d));
    std::ostringstream o;
    o << d;
    return o.str();
}

std::string num(int i) { return std::to_string(i); }

// ---- the two forms of a parsed book ----
//
// The reader below sees a JSON value through a small handle with one API: a
// nlohmann value (a book parsed by the caller), or an element of simdjson's
// document (the text of book.json). Handles are cheap to copy.

enum class JKind { Null, Bool, Int, Uint, Float, String, Array, Object, Other };

template <class J> struct NlValue {
    const J* v;

    JKind kind() const {
        using T = nlohmann::json::value_t;
        switch (v->type()) {
        case T::null: return JKind::Null;
        case T::boolean: return JKind::Bool;
        case T::number_integer: return JKind::Int;
        case T::number_unsigned: return JKind::Uint;
        case T::number_float: return JKind::Float;
        case T::string: return JKind::String;
        case T::array: return JKind::Array;
        case T::object: return JKind::Object;
        default: return JKind::Other;
        }
    }
    std::string_view str() const { return v->template get_ref<const std::string&>(); }
    bool boolean() const { return v->template get<bool>(); }
    std::int64_t i64() const { return v->template get<std::int64_t>(); }
    std::uint64_t u64() const { return v->template get<std::uint64_t>(); }
    double f64() const { return v->template get<double>(); }
    size_t size() const { return v->size(); }
    std::optional<NlValue> find(std::string_view key) const {
        auto it = v->find(std::string(key));
        if (it == v->end()) return std::nullopt;
        return NlValue{&*it};
    }
    template <class F> void members(F&& f) const {
        for (auto it = v->begin(); it != v->end(); ++it) f(std::string_view(it.key()), NlValue{&it.value()});
    }
    template <class F> void elements(F&& f) const {
        size_t i = 0;
        for (const J& e : *v) f(i++, NlValue{&e});
    }
    std::string dump() const { return v->dump(); }
    nlohmann::json toJson() const { return nlohmann::json(*v); }
};

struct SjValue {
    simdjson::dom::element e;

    JKind kind() const {
        using T = simdjson::dom::element_type;
        switch (e.type()) {
        case T::NULL_VALUE: return JKind::Null;
        case T::BOOL: return JKind::Bool;
        case T::INT64: return JKind::Int;
        case T::UINT64: return JKind::Uint;
        case T::DOUBLE: return JKind::Float;
        case T::STRING: return JKind::String;
        case T::ARRAY: return JKind::Array;
        case T::OBJECT: return JKind::Object;
        }
        return JKind::Other;
    }
    std::string_view str() const { return e.get_string().value_unsafe(); }
    bool boolean() const { return e.get_bool().value_unsafe(); }
    std::int64_t i64() const { return e.get_int64().value_unsafe(); }
    std::uint64_t u64() const { return e.get_uint64().value_unsafe(); }
    double f64() const {
        switch (kind()) {
        case JKind::Int: return double(i64());
        case JKind::Uint: return double(u64());
        default: return e.get_double().value_unsafe();
        }
    }
    size_t size() const {
        switch (kind()) {
        case JKind::Array: return e.get_array().value_unsafe().size();
        case JKind::Object: return e.get_object().value_unsafe().size();
        default: return 0;
        }
    }
    std::optional<SjValue> find(std::string_view key) const {
        auto r = e.at_key(key);  // an error for a missing key, or when e is not an object
        if (r.error()) return std::nullopt;
        return SjValue{r.value_unsafe()};
    }
    template <class F> void members(F&& f) const {
        const simdjson::dom::object o = e.get_object().value_unsafe();
        for (simdjson::dom::key_value_pair m : o) f(m.key, SjValue{m.value});
    }
    template <class F> void elements(F&& f) const {
        const simdjson::dom::array a = e.get_array().value_unsafe();
        size_t i = 0;
        for (simdjson::dom::element x : a) f(i++, SjValue{x});
    }
    // Numbers read as nlohmann reads them, so that messages and props come out
    // the same whichever way the book was parsed.
    nlohmann::json toJson() const {
        switch (kind()) {
        case JKind::Null: return nullptr;
        case JKind::Bool: return boolean();
        case JKind::Int: {
            std::int64_t i = i64();
            return i < 0 ? nlohmann::json(i) : nlohmann::json(std::uint64_t(i));
        }
        case JKind::Uint: return u64();
        case JKind::Float: return f64();
        case JKind::String: return std::string(str());
        case JKind::Array: {
            nlohmann::json a = nlohmann::json::array();
            elements([&](size_t, SjValue x) { a.push_back(x.toJson()); });
            return a;
        }
        case JKind::Object: {
            nlohmann::json o = nlohmann::json::object();
            members([&](std::string_view k, SjValue x) { o[std::string(k)] = x.toJson(); });
            return o;
        }
        default: return nullptr;
        }
    }
    std::string dump() const { return toJson().dump(); }
};

template <class V> std::string describe(const V& v) {
    switch (v.kind()) {
    case JKind::String: return "a string";
    case JKind::Bool: return "a boolean";
    case JKind::Int:
    case JKind::Uint:
    case JKind::Float: return "the number " + v.dump();
    case JKind::Null: return "null";
    case JKind::Array: return "an array";
    case JKind::Object: return "an object";
    default: return "a value of another type";
    }
}

// ---- typed reads: each names the field when the value has the wrong type ----

template <class V> std::optional<V> member(const V& obj, std::string_view key) { return obj.find(key); }

template <class V> V need(const V& obj, std::string_view key, const Ctx& c) {
    std::optional<V> v = obj.find(key);
    if (!v) fail(c.at(key), "missing");
    return *v;
}

template <class V> V asObject(const V& v, const Ctx& c) {
    if (v.kind() != JKind::Object) fail(c, "must be an object, got " + describe(v));
    return v;
}

template <class V> V asArray(const V& v, const Ctx& c) {
    if (v.kind() != JKind::Array) fail(c, "must be an array, got " + describe(v));
    return v;
}

template <class V> int asInt(const V& v, const Ctx& c) {
    if (v.kind() == JKind::Uint) {
        std::uint64_t u = v.u64();
        if (u > std::uint64_t(INT_MAX)) fail(c, "the number " + v.dump() + " is too large");
        return int(u);
    }
    if (v.kind() == JKind::Int) {
        std::int64_t i = v.i64();
        if (i < INT_MIN || i > INT_MAX) fail(c, "the number " + v.dump() + " is too large");
        return int(i);
    }
    fail(c, "must be a whole number, got " + describe(v));
}

template <class V> double asNumber(const V& v, const Ctx& c) {
    JKind k = v.kind();
    if (k != JKind::Int && k != JKind::Uint && k != JKind::Float) fail(c, "must be a number, got " + describe(v));
    double d = v.f64();
    if (!std::isfinite(d)) fail(c, "the number " + v.dump() + " is out of range");
    return d;
}

template <class V> std::string_view asString(const V& v, const Ctx& c) {
    if (v.kind() != JKind::String) fail(c, "must be a string, got " + describe(v));
    return v.str();
}

template <class V> bool asBool(const V& v, const Ctx& c) {
    if (v.kind() != JKind::Bool) fail(c, "must be true or false, got " + describe(v));
    return v.boolean();
}

template <class V> Color asColor(const V& v, const Ctx& c) {
    std::string_view s = asString(v, c);
    auto col = parseColor(s);
    if (!col) fail(c, inQuotes(std::string(s)) + " is not a colour (#RRGGBB or #AARRGGBB)");
    return *col;
}

template <class V> int optInt(const V& o, std::string_view k, const Ctx& c, int def) {
    auto v = member(o, k);
    return v ? asInt(*v, c.at(k)) : def;
}
template <class V> double optNumber(const V& o, std::string_view k, const Ctx& c, double def) {
    auto v = member(o, k);
    return v ? asNumber(*v, c.at(k)) : def;
}
template <class V> std::string optString(const V& o, std::string_view k, const Ctx& c, std::string_view def) {
    auto v = member(o, k);
    return std::string(v ? asString(*v, c.at(k)) : def);
}
template <class V> bool optBool(const V& o, std::string_view k, const Ctx& c, bool def) {
    auto v = member(o, k);
    return v ? asBool(*v, c.at(k)) : def;
}
template <class V> Color optColor(const V& o, std::string_view k, const Ctx& c, Color def) {
    auto v = member(o, k);
    return v ? asColor(*v, c.at(k)) : def;
}

// ---- value checks ----

void checkFrame(int f, int frames, const Ctx& c) {
    if (f < 1) fail(c, "frame " + num(f) + " is before the first frame 1");
    if (f > frames) fail(c, "frame " + num(f) + " is past the last frame " + num(frames));
}

void checkAbove0(double d, const Ctx& c) {
    if (!(d > 0)) fail(c, "must be above 0, got " + num(d));
}

void checkNotNegative(double d, const Ctx& c) {
    if (d < 0) fail(c, "must be 0 or more, got " + num(d));
}

void checkAtMost(double d, double most, const Ctx& c) {
    if (d > most) fail(c, "must be at most " + num(most) + ", got " + num(d));
}

void checkBetween(double d, double least, double most, const Ctx& c) {
    if (!(d >= least && d <= most)) fail(c, "must be from " + num(least) + " to " + num(most) + ", got " + num(d));
}

// A place, size or point in canvas units, either way from 0.
double checkLength(double d, const Ctx& c) {
    checkBetween(d, -limits::kMaxLength, limits::kMaxLength, c);
    return d;
}

// A size in canvas units: 0 or more, within the canvas's reach.
void checkSize(double d, const Ctx& c) {
    checkNotNegative(d, c);
    checkAtMost(d, limits::kMaxLength, c);
}

// A width or height in pixels.
void checkPixels(int n, const Ctx& c) {
    if (n <= 0) fail(c, "must be above 0, got " + num(n));
    checkAtMost(n, limits::kMaxPixels, c);
}

void checkNotEmpty(const std::string& s, const Ctx& c) {
    if (s.empty()) fail(c, "must not be empty");
}

const char* kindName(SymbolKind k) {
    switch (k) {
    case SymbolKind::Clip: return "clip";
    case SymbolKind::Button: return "button";
    case SymbolKind::Shape: return "shape";
    case SymbolKind::Text: return "text";
    case SymbolKind::Image: return "image";
    }
    return "?";
}

unsigned bit(SymbolKind k) { return 1u << unsigned(k); }

constexpr unsigned kClip = 1u << unsigned(SymbolKind::Clip);
constexpr unsigned kButton = 1u << unsigned(SymbolKind::Button);
constexpr unsigned kShape = 1u << unsigned(SymbolKind::Shape);
constexpr unsigned kText = 1u << unsigned(SymbolKind::Text);
constexpr unsigned kImage = 1u << unsigned(SymbolKind::Image);

// The symbol fields that belong to some kinds only; giving one to another
// kind is a mistake in the content (it would be silently lost).
struct KindField {
    std::string_view name;
    unsigned kinds;
};
constexpr KindField kKindFields[] = {
    {"class", kClip},  {"frames", kClip}, {"labels", kClip},  {"children", kClip | kButton},
    {"audio", kClip},  {"track", kClip},  {"shapes", kShape}, {"text", kText},
    {"image", kImage},
};

// ---- files ----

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

SoundFile checkSoundFile(int dirFd, const char* name) {
    int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? SoundFile::Missing : SoundFile::Unreadable;
    struct stat st {};
    SoundFile result = SoundFile::NotSound;
    unsigned char head[kSoundHead];
    ssize_t got = 0;
    if (::fstat(fd, &st) != 0) result = SoundFile::Unreadable;
    else if (!S_ISREG(st.st_mode)) result = SoundFile::Missing;
    else if (std::uint64_t(st.st_size) > limits::kMaxFileBytes) result = SoundFile::TooLarge;
    else if ((got = ::pread(fd, head, sizeof head, 0)) < 0) result = SoundFile::Unreadable;
    else if (isOgg(head, size_t(got)) || isWave(fd, head, size_t(got))) result = SoundFile::Ok;
    ::close(fd);
    return result;
}

namespace {

std::string mib(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// The folders of a pack's files, each opened once, so that checking a file
// looks up its name alone rather than the whole path.
class Folders {
public:
    explicit Folders(const std::string& packDir) : packDir_(packDir) {}
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;
    ~Folders() {
        for (auto& [path, fd] : fds_)
            if (fd >= 0) ::close(fd);
    }

    // The folder holding `file` (relative to the pack unless absolute), or -1
    // with errno set when it cannot be opened; `name` is set to the file's name.
    int of(const std::string& file, std::string& name) {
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

// ---- the book ----

template <class V> class BookReader {
public:
    BookReader(V j, const std::string& dir, bool checkFiles) : j_(j), checkFiles_(checkFiles), folders_(dir) {
        pack_.dir = dir;
    }

    Pack read() {
        const Ctx top;
        if (j_.kind() != JKind::Object) fail(top, "the book must be a JSON object, got " + describe(j_));

        int format = asInt(need(j_, "format", top), top.at("format"));
        if (format != 1)
            fail(top.at("format"), "version " + num(format) + " is not supported (this runtime reads version 1)");
        pack_.version = format;

        pack_.frameRate = optNumber(j_, "frameRate", top, pack_.frameRate);
        checkBetween(pack_.frameRate, limits::kMinFrameRate, limits::kMaxFrameRate, top.at("frameRate"));

        if (auto st = member(j_, "stage")) {
            Ctx sc = top.at("stage");
            asObject(*st, sc);
            pack_.stageWidth = optInt(*st, "width", sc, pack_.stageWidth);
            pack_.stageHeight = optInt(*st, "height", sc, pack_.stageHeight);
            checkPixels(pack_.stageWidth, sc.at("width"));
            checkPixels(pack_.stageHeight, sc.at("height"));
        }

        if (auto f = member(j_, "fonts")) readFonts(asObject(*f, top.at("fonts")));
        // The sound files are checked beside the reading of the rest; a fault
        // found there is reported before any found later in the book.
        try {
            if (auto s = member(j_, "sounds")) readSounds(asObject(*s, top.at("sounds")));
            if (checkFiles_) sounds_.start();
            readTheRest(top);
        } catch (const PackError&) {
            finishSounds();
            throw;
        }
        finishSounds();
        return std::move(pack_);
    }

private:
    void readTheRest(const Ctx& top) {
        if (auto i = member(j_, "images")) readImages(asObject(*i, top.at("images")));

        const V symbols = asObject(need(j_, "symbols", top), top.at("symbols"));
        if (symbols.size() == 0) fail(top.at("symbols"), "the book has no symbols");
        std::vector<std::pair<Node*, V>> order;
        order.reserve(symbols.size());
        ids_.reserve(countMembers(symbols));
        auto hint = pack_.symbols.end();
        bool sorted = true;  // whether the text lists the ids in the map's order
        symbols.members([&](std::string_view id, V v) {
            if (id.empty()) fail(top.at("symbols"), "a symbol id must not be empty");
            // Ids usually come in order: the hint makes each insertion constant time.
            // An id given twice would be read twice, by two readers at once: it
            // is refused here, though in a large book the walk for keys given
            // twice may yet report one written before it.
            auto [at, fresh] = ids_.add(id);
            if (!fresh) failText("", "symbols", "symbol " + inQuotes(std::string(id)) + " is given twice");
            if (!order.empty() && !(order.back().first->def->id < id)) sorted = false;
            hint = pack_.symbols.try_emplace(hint, std::string(id));
            hint->second.id = hint->first;
            at->def = &hint->second;
            order.emplace_back(at, v);
            ++hint;
        });

        pack_.root = asString(need(j_, "root", top), top.at("root"));
        if (!isSymbol(pack_.root)) fail(top.at("root"), "unknown symbol " + inQuotes(pack_.root));

        readSymbols(order);

        const SymbolDef& root = *ids_.find(pack_.root)->def;
        if (root.kind != SymbolKind::Clip)
            fail(top.at("root"),
                 inQuotes(pack_.root) + " is a " + kindName(root.kind) + " symbol; the root must be a clip");

        std::vector<Node*> byId;
        byId.reserve(order.size());
        if (sorted) {
            for (auto& [node, v] : order) byId.push_back(node);
        } else {
            for (auto& [id, def] : pack_.symbols) byId.push_back(ids_.find(id));
        }
        checkCycles(byId);
    }

    void finishSounds() {
        if (auto bad = sounds_.finish()) {
            const auto& [key, file] = soundFiles_[bad->first];
            const Ctx c = Ctx::of("sound", key);
            soundFault(*file, bad->second, c.at("file"));
        }
    }

    fs::path inPack(const std::string& file) const {
        fs::path p(file);
        if (p.is_relative()) p = fs::path(pack_.dir) / p;
        return p;
    }

    [[noreturn]] void notFound(const std::string& file, const Ctx& c) const {
        fail(c, inQuotes(file) + " not found (looked for " + inPack(file).string() + ")");
    }

    // A regular file of a size the runtime can read (stat alone: nothing is
    // opened, so nothing can block).
    void checkFile(const std::string& file, const Ctx& c) {
        if (!checkFiles_) return;
        struct stat st {};
        if (::stat(inPack(file).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) notFound(file, c);
        if (std::uint64_t(st.st_size) > limits::kMaxFileBytes) tooLarge(file, c);
    }

    [[noreturn]] void tooLarge(const std::string& file, const Ctx& c) const {
        fail(c, inQuotes(file) + " is larger than " + mib(limits::kMaxFileBytes) + " (" + inPack(file).string() + ")");
    }

    // A sound's file must exist and begin as a sound the mixer decodes: a
    // sound that cannot play would leave its page silent. Queued here,
    // checked by sounds_.
    void checkSound(std::string_view key, const std::string& file) {
        if (!checkFiles_) return;
        std::string name;
        const int dir = folders_.of(file, name);
        sounds_.add(dir, dir >= 0 ? 0 : errno, std::move(name));
        soundFiles_.emplace_back(key, &file);
    }

    [[noreturn]] void soundFault(const std::string& file, SoundFile fault, const Ctx& c) const {
        if (fault == SoundFile::Missing) notFound(file, c);
        if (fault == SoundFile::Unreadable) fail(c, inQuotes(file) + " cannot be read (" + inPack(file).string() + ")");
        if (fault == SoundFile::TooLarge) tooLarge(file, c);
        fail(c, inQuotes(file) + " is not a WAV, Ogg Vorbis or Ogg Opus sound (" + inPack(file).string() + ")");
    }

    void readFonts(V fonts) {
        const Ctx top;
        const Ctx fontsCtx = top.at("fonts");
        fonts.members([&](std::string_view key, V v) {
            const Ctx c = fontsCtx.at(key);
            std::string file(asString(v, c));
            checkNotEmpty(file, c);
            checkFile(file, c);
            pack_.fonts[std::string(key)] = std::move(file);
        });
    }

    void readSounds(V sounds) {
        auto hint = pack_.sounds.end();
        sounds.members([&](std::string_view key, V v) {
            const Ctx c = Ctx::of("sound", key);
            const V o = asObject(v, c);
            SoundDef s;
            s.file = asString(need(o, "file", c), c.at("file"));
            checkNotEmpty(s.file, c.at("file"));
            s.duration = asNumber(need(o, "duration", c), c.at("duration"));
            checkNotNegative(s.duration, c.at("duration"));
            checkAtMost(s.duration, limits::kMaxSoundSeconds, c.at("duration"));
            hint = pack_.sounds.insert_or_assign(hint, std::string(key), std::move(s));
            checkSound(key, hint->second.file);
            ++hint;
        });
    }

    void readImages(V images) {
        images.members([&](std::string_view key, V v) {
            const Ctx c = Ctx::of("image", key);
            const V o = asObject(v, c);
            ImageDef im;
            im.file = asString(need(o, "file", c), c.at("file"));
            checkNotEmpty(im.file, c.at("file"));
            im.width = asInt(need(o, "width", c), c.at("width"));
            im.height = asInt(need(o, "height", c), c.at("height"));
            checkPixels(im.width, c.at("width"));
            checkPixels(im.height, c.at("height"));
            checkFile(im.file, c.at("file"));
            pack_.images[std::string(key)] = std::move(im);
        });
    }

    enum class Mark : unsigned char { New, Open, Done };
    struct Node {
        SymbolDef* def = nullptr;
        Mark mark = Mark::New;  // for the walk that looks for cycles
        // its children's nodes: (*kids)[firstKid, firstKid + def->children.size())
        const std::vector<Node*>* kids = nullptr;
        size_t firstKid = 0;
    };

    bool isSymbol(const std::string& id) const { return ids_.find(id) != nullptr; }

    // The number of members of an object (a large object may not say).
    static size_t countMembers(const V& o) {
        size_t n = o.size();
        if (n >= 0xFFFFFF) {
            n = 0;
            o.members([&](std::string_view, V) { ++n; });
        }
        return n;
    }

    // Every symbol's node by its id (the document's own text of it): the
    // nodes in the book's order, found through an open-addressed table of
    // their indices. Cheaper to fill and to search than a node-based map, and
    // searched by several readers at once once filled.
    class Ids {
    public:
        // Room for n ids; no more may be added.
        void reserve(size_t n) {
            nodes_.reserve(n);
            size_t slots = 16;
            while (slots < 2 * n) slots *= 2;
            slots_.assign(slots, kEmpty);
        }
        // The node of `id`, and whether it was added now.
        std::pair<Node*, bool> add(std::string_view id) {
            std::uint32_t& slot = slots_[probe(id)];
            if (slot != kEmpty) return {&nodes_[slot].second, false};
            if (nodes_.size() == nodes_.capacity()) throw std::length_error("more symbols than counted");
            slot = std::uint32_t(nodes_.size());
            nodes_.emplace_back(id, Node{});
            return {&nodes_.back().second, true};
        }
        Node* find(std::string_view id) const {
            const std::uint32_t slot = slots_[probe(id)];
            return slot == kEmpty ? nullptr : const_cast<Node*>(&nodes_[slot].second);
        }

    private:
        static constexpr std::uint32_t kEmpty = std::uint32_t(-1);
        // The slot that holds id, or the empty one where it would go.
        size_t probe(std::string_view id) const {
            const size_t mask = slots_.size() - 1;
            for (size_t i = std::hash<std::string_view>()(id) & mask;; i = (i + 1) & mask) {
                const std::uint32_t slot = slots_[i];
                if (slot == kEmpty || nodes_[slot].first == id) return i;
            }
        }
        std::vector<std::pair<std::string_view, Node>> nodes_;  // never moved once reserved
        std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(16, kEmpty);
    };

    // Symbols are read on a few threads at once when there are many, each
    // thread a run of them in the book's order. The fault reported is the
    // first in that order, as when they are read one by one.
    void readSymbols(const std::vector<std::pair<Node*, V>>& order) {
        struct Run {
            size_t from, to;
            std::exception_ptr fault;
        };
        const size_t n = order.size();
        const size_t cores = std::max(1u, std::thread::hardware_concurrency());
        const size_t parts = std::max<size_t>(1, std::min({kMaxReaders, cores, n / kSymbolsPerReader}));
        std::vector<Run> runs(parts);
        for (size_t k = 0; k < parts; ++k) runs[k] = {n * k / parts, n * (k + 1) / parts, nullptr};
        kidRuns_.assign(parts, {});             // one buffer per run, never resized while they are read
        std::atomic<size_t> firstFault{parts};  // the lowest run known to fail
        auto read = [&](size_t k) {
            Run& r = runs[k];
            try {
                for (size_t i = r.from; i < r.to && firstFault.load(std::memory_order_relaxed) > k; ++i)
                    readSymbol(order[i].second, *order[i].first, kidRuns_[k]);
            } catch (...) {
                r.fault = std::current_exception();
                for (size_t f = firstFault.load(); f > k && !firstFault.compare_exchange_weak(f, k);) {
                }
            }
        };
        std::vector<std::thread> readers;
        size_t k = 1;
        try {
            for (; k < parts; ++k) readers.emplace_back(read, k);
        } catch (const std::system_error&) {
            // fewer threads to be had: this one reads the rest
        }
        read(0);
        for (size_t rest = k; rest < parts; ++rest) read(rest);
        for (std::thread& t : readers) t.join();
        for (Run& r : runs)
            if (r.fault) std::rethrow_exception(r.fault);
    }

    void readSymbol(V v, Node& node, std::vector<Node*>& kids) {
        SymbolDef& s = *node.def;
        const Ctx c = Ctx::of("symbol", s.id);
        const V o = asObject(v, c);

        std::string_view kind = asString(need(o, "kind", c), c.at("kind"));
        if (kind == "clip") s.kind = SymbolKind::Clip;
        else if (kind == "button") s.kind = SymbolKind::Button;
        else if (kind == "shape") s.kind = SymbolKind::Shape;
        else if (kind == "text") s.kind = SymbolKind::Text;
        else if (kind == "image") s.kind = SymbolKind::Image;
        else
            fail(c.at("kind"), "unknown kind " + inQuotes(std::string(kind)) + " (clip, button, shape, text or image)");

        for (const KindField& f : kKindFields)
            if (!(f.kinds & bit(s.kind)) && member(o, f.name))
                fail(c.at(f.name), std::string("not used by a ") + kindName(s.kind) + " symbol");

        switch (s.kind) {
        case SymbolKind::Clip: readClip(o, c, node, kids); break;
        case SymbolKind::Button:
            if (auto ch = member(o, "children")) readChildren(*ch, c.at("children"), node, kids);
            break;
        case SymbolKind::Shape:
            if (auto sh = member(o, "shapes")) readShapes(*sh, c.at("shapes"), s);
            break;
        case SymbolKind::Text: readText(member(o, "text"), c.at("text"), s.text); break;
        case SymbolKind::Image:
            s.image = asString(need(o, "image", c), c.at("image"));
            if (!pack_.images.count(s.image)) fail(c.at("image"), inQuotes(s.image) + " is not a key of images");
            break;
        }

        if (auto p = member(o, "props")) s.props = p->toJson();
    }

    void readClip(V o, const Ctx& c, Node& node, std::vector<Node*>& kids) {
        SymbolDef& s = *node.def;
        s.className = optString(o, "class", c, "");
        s.frames = optInt(o, "frames", c, 1);
        if (s.frames < 1) fail(c.at("frames"), "must be 1 or more, got " + num(s.frames));
        checkAtMost(s.frames, limits::kMaxFrames, c.at("frames"));

        if (auto l = member(o, "labels")) {
            const Ctx lc = c.at("labels");
            asObject(*l, lc).members([&](std::string_view key, V v) {
                if (key.empty()) fail(lc, "a label name must not be empty");
                const Ctx fc = lc.at(key);
                int frame = asInt(v, fc);
                checkFrame(frame, s.frames, fc);
                auto label = s.labels.insert_or_assign(std::string(key), frame).first;
                s.frameLabels.emplace(frame, label->first);  // keeps the first label on a frame
            });
        }

        if (auto ch = member(o, "children")) readChildren(*ch, c.at("children"), node, kids);

        if (auto a = member(o, "audio")) {
            const Ctx ac = c.at("audio");
            asArray(*a, ac).elements([&](size_t i, V v) {
                const Ctx ic = ac.idx(i);
                const V e = asObject(v, ic);
                AudioSpan span;
                span.sound = asString(need(e, "sound", ic), ic.at("sound"));
                if (!pack_.sounds.count(span.sound)) fail(ic.at("sound"), "unknown sound " + inQuotes(span.sound));
                readSpan(e, ic, s.frames, span.from, span.to);
                s.audio.push_back(std::move(span));
            });
        }

        if (auto t = member(o, "track")) s.track = readTrack(*t, c.at("track"), s.frames);
    }

    // from/to default to the whole timeline; both within it, from <= to.
    void readSpan(V o, const Ctx& c, int frames, int& from, int& to) {
        from = optInt(o, "from", c, 1);
        checkFrame(from, frames, c.at("from"));
        to = optInt(o, "to", c, frames);
        checkFrame(to, frames, c.at("to"));
        if (from > to) fail(c, "from " + num(from) + " is after to " + num(to));
    }

    void readChildren(V v, const Ctx& cc, Node& node, std::vector<Node*>& kids) {
        SymbolDef& s = *node.def;
        const V list = asArray(v, cc);
        s.children.reserve(list.size());
        node.kids = &kids;
        node.firstKid = kids.size();
        list.elements([&](size_t i, V item) {
            const Ctx pc = cc.idx(i);
            const V o = asObject(item, pc);
            Placement p;
            p.symbol = asString(need(o, "symbol", pc), pc.at("symbol"));
            Node* kid = ids_.find(p.symbol);
            if (!kid) fail(pc.at("symbol"), "unknown symbol " + inQuotes(p.symbol));
            kids.push_back(kid);
            p.name = optString(o, "name", pc, "");
            readSpan(o, pc, s.frames, p.from, p.to);
            p.x = checkLength(optNumber(o, "x", pc, p.x), pc.at("x"));
            p.y = checkLength(optNumber(o, "y", pc, p.y), pc.at("y"));
            p.scaleX = optNumber(o, "scaleX", pc, p.scaleX);
            checkBetween(p.scaleX, -limits::kMaxScale, limits::kMaxScale, pc.at("scaleX"));
            p.scaleY = optNumber(o, "scaleY", pc, p.scaleY);
            checkBetween(p.scaleY, -limits::kMaxScale, limits::kMaxScale, pc.at("scaleY"));
            p.alpha = optNumber(o, "alpha", pc, p.alpha);
            if (p.alpha < 0 || p.alpha > 1) fail(pc.at("alpha"), "must be between 0 and 1, got " + num(p.alpha));
            p.visible = optBool(o, "visible", pc, p.visible);
            if (auto m = member(o, "motion")) readMotion(*m, pc.at("motion"), p);
            s.children.push_back(std::move(p));
        });
    }

    void readMotion(V v, const Ctx& mc, Placement& p) {
        asArray(v, mc).elements([&](size_t i, V key) {
            const Ctx kc = mc.idx(i);
            if (key.kind() != JKind::Array || key.size() != 3) fail(kc, "must be [frame, x, y], got " + describe(key));
            MotionKey k;
            key.elements([&](size_t n, V x) {
                if (n == 0) k.frame = asInt(x, kc.idx(0));
                else if (n == 1) k.x = checkLength(asNumber(x, kc.idx(1)), kc.idx(1));
                else k.y = checkLength(asNumber(x, kc.idx(2)), kc.idx(2));
            });
            if (k.frame < p.from || k.frame > p.to)
                fail(kc, "frame " + num(k.frame) + " is outside the span " + num(p.from) + ".." + num(p.to));
            if (!p.motion.empty() && k.frame <= p.motion.back().frame)
                fail(kc, "frame " + num(k.frame) + " is not after the key before it (frame " +
                             num(p.motion.back().frame) + ")");
            p.motion.push_back(k);
        });
    }

    static EndForm formOf(std::string_view s, const Ctx& c) {
        if (s == "stopAll") return EndForm::StopAllReplay;
        if (s == "plain") return EndForm::PlainReplay;
        if (s == "alphabet") return EndForm::AlphabetReplay;
        if (s == "gamePage") return EndForm::GamePageReplay;
        if (s == "stop") return EndForm::StopOnly;
        fail(c, "unknown form " + inQuotes(std::string(s)) + " (stopAll, plain, alphabet, gamePage or stop)");
    }

    TrackRecord readTrack(V v, const Ctx& tc, int frames) {
        const V o = asObject(v, tc);
        TrackRecord t;
        std::string_view kind = asString(need(o, "kind", tc), tc.at("kind"));
        if (kind == "recitation") t.kind = TrackKind::Recitation;
        else if (kind == "indicator") t.kind = TrackKind::Indicator;
        else fail(tc.at("kind"), "unknown track kind " + inQuotes(std::string(kind)) + " (recitation or indicator)");

        const Ctx ec = tc.at("ends");
        asArray(need(o, "ends", tc), ec).elements([&](size_t i, V x) {
            const Ctx ic = ec.idx(i);
            int e = asInt(x, ic);
            if (e <= 1) fail(ic, "an end frame must be above 1, got " + num(e));
            checkFrame(e, frames, ic);
            if (!t.ends.empty() && e <= t.ends.back())
                fail(ic, "end frame " + num(e) + " is not above the end before it (" + num(t.ends.back()) + ")");
            t.ends.push_back(e);
        });

        const Ctx fc = tc.at("forms");
        const V forms = need(o, "forms", tc);
        if (forms.kind() == JKind::String) {
            t.forms.assign(t.ends.size(), formOf(forms.str(), fc));
        } else if (forms.kind() == JKind::Array) {
            if (forms.size() != t.ends.size())
                fail(fc, num(int(forms.size())) + " forms for " + num(int(t.ends.size())) +
                             " ends; give one per end or one string for all");
            forms.elements([&](size_t i, V x) { t.forms.push_back(formOf(asString(x, fc.idx(i)), fc.idx(i))); });
        } else {
            fail(fc, "must be a form name or an array of them, got " + describe(forms));
        }

        t.frame1StopsAllSound = optBool(o, "frame1StopsAllSound", tc, false);

        if (auto st = member(o, "stops")) {
            const Ctx sc = tc.at("stops");
            asArray(*st, sc).elements([&](size_t i, V x) {
                int f = asInt(x, sc.idx(i));
                checkFrame(f, frames, sc.idx(i));
                t.stops.push_back(f);
            });
        }
        return t;
    }

    void readShapes(V v, const Ctx& sc, SymbolDef& s) {
        const V list = asArray(v, sc);
        s.shapes.reserve(list.size());
        list.elements([&](size_t i, V item) {
            const Ctx ic = sc.idx(i);
            const V o = asObject(item, ic);
            ShapeItem it;
            std::string_view type = asString(need(o, "type", ic), ic.at("type"));
            if (type == "rect") it.type = ShapeItem::Type::Rect;
            else if (type == "ellipse") it.type = ShapeItem::Type::Ellipse;
            else if (type == "line") it.type = ShapeItem::Type::Line;
            else if (type == "polygon") it.type = ShapeItem::Type::Polygon;
            else
                fail(ic.at("type"),
                     "unknown shape type " + inQuotes(std::string(type)) + " (rect, ellipse, line or polygon)");
            it.x = checkLength(optNumber(o, "x", ic, 0), ic.at("x"));
            it.y = checkLength(optNumber(o, "y", ic, 0), ic.at("y"));
            it.w = optNumber(o, "w", ic, 0);
            checkSize(it.w, ic.at("w"));
            it.h = optNumber(o, "h", ic, 0);
            checkSize(it.h, ic.at("h"));
            it.radius = optNumber(o, "radius", ic, 0);
            checkSize(it.radius, ic.at("radius"));
            it.fill = optColor(o, "fill", ic, 0);
            it.stroke = optColor(o, "stroke", ic, 0);
            it.strokeWidth = optNumber(o, "strokeWidth", ic, 0);
            checkSize(it.strokeWidth, ic.at("strokeWidth"));
            if (auto pts = member(o, "points")) {
                const Ctx pc = ic.at("points");
                const V arr = asArray(*pts, pc);
                const size_t n = arr.size();
                if (n % 2 != 0) fail(pc, num(int(n)) + " numbers; points come in x, y pairs");
                it.points.reserve(n);
                arr.elements(
                    [&](size_t k, V x) { it.points.push_back(checkLength(asNumber(x, pc.idx(k)), pc.idx(k))); });
            }
            s.shapes.push_back(std::move(it));
        });
    }

    void readText(std::optional<V> v, const Ctx& tc, TextDef& t) {
        if (v) {
            const V o = asObject(*v, tc);
            t.text = optString(o, "text", tc, t.text);
            t.font = optString(o, "font", tc, t.font);
            t.size = optNumber(o, "size", tc, t.size);
            checkAbove0(t.size, tc.at("size"));
            checkAtMost(t.size, limits::kMaxTextSize, tc.at("size"));
            t.color = optColor(o, "color", tc, t.color);
            std::string dir = optString(o, "direction", tc, "auto");
            if (dir == "auto") t.direction = TextDirection::Auto;
            else if (dir == "ltr") t.direction = TextDirection::LeftToRight;
            else if (dir == "rtl") t.direction = TextDirection::RightToLeft;
            else fail(tc.at("direction"), "unknown direction " + inQuotes(dir) + " (ltr, rtl or auto)");
            std::string align = optString(o, "align", tc, "left");
            if (align == "left") t.align = TextAlign::Left;
            else if (align == "center") t.align = TextAlign::Center;
            else if (align == "right") t.align = TextAlign::Right;
            else fail(tc.at("align"), "unknown alignment " + inQuotes(align) + " (left, center or right)");
            std::string valign = optString(o, "valign", tc, "top");
            if (valign == "top") t.valign = TextVAlign::Top;
            else if (valign == "middle") t.valign = TextVAlign::Middle;
            else fail(tc.at("valign"), "unknown vertical alignment " + inQuotes(valign) + " (top or middle)");
            t.width = optNumber(o, "width", tc, t.width);
            checkSize(t.width, tc.at("width"));
            t.height = optNumber(o, "height", tc, t.height);
            checkSize(t.height, tc.at("height"));
            t.input = optBool(o, "input", tc, t.input);
            t.restrict = optString(o, "restrict", tc, t.restrict);
            t.maxChars = optInt(o, "maxChars", tc, t.maxChars);
            if (t.maxChars < 0) fail(tc.at("maxChars"), "must be 0 or more, got " + num(t.maxChars));
            checkAtMost(t.maxChars, limits::kMaxChars, tc.at("maxChars"));
        }
        if (!pack_.fonts.count(t.font)) fail(tc.at("font"), inQuotes(t.font) + " is not a key of fonts");
    }

    // A symbol that contains itself, directly or through others, would be
    // instantiated forever. Depth-first walk without recursion, so that a long
    // chain of nested symbols cannot exhaust the stack.
    void checkCycles(const std::vector<Node*>& byId) {
        struct Step {
            Node* node;
            size_t next;
        };
        std::vector<Step> stack;
        for (Node* start : byId) {
            if (start->mark != Mark::New) continue;
            stack.push_back({start, 0});
            start->mark = Mark::Open;
            while (!stack.empty()) {
                Step& top = stack.back();
                const SymbolDef& sym = *top.node->def;
                if (top.next == sym.children.size()) {
                    top.node->mark = Mark::Done;
                    stack.pop_back();
                    continue;
                }
                size_t index = top.next++;
                Node* child = (*top.node->kids)[top.node->firstKid + index];
                if (child->mark == Mark::Open) {
                    std::string path;
                    bool in = false;
                    for (const Step& s : stack) {
                        if (s.node == child) in = true;
                        if (in) path += s.node->def->id + " -> ";
                    }
                    path += child->def->id;
                    failText("symbol " + inQuotes(sym.id), "children[" + std::to_string(index) + "].symbol",
                             "placing " + inQuotes(child->def->id) + " makes a cycle " + path +
                                 "; a symbol must not contain itself");
                }
                if (child->mark == Mark::New) {
                    child->mark = Mark::Open;
                    stack.push_back({child, 0});
                }
            }
        }
    }

    V j_;
    bool checkFiles_;
    Folders folders_;
    Pack pack_;
    static constexpr size_t kMaxReaders = 4, kSymbolsPerReader = 512;

    // Every symbol by its id (the document's own text of it), and the nodes
    // of every symbol's children, each symbol's in one run of a buffer.
    Ids ids_;
    std::vector<std::vector<Node*>> kidRuns_;
    // The sound files in the book's order, with their sounds' keys; checked
    // by sounds_, declared last so that its workers end first.
    std::vector<std::pair<std::string_view, const std::string*>> soundFiles_;
    SoundChecks sounds_;
};

[[noreturn]] void tooDeep() {
    throw PackError("book.json: nested deeper than " + std::to_string(limits::kMaxDepth) + " arrays and objects");
}

// Refuses a parsed book nested deeper than the limit, without recursion: the
// reader copies props recursively.
template <class J> void checkDepth(const J& j) {
    std::vector<std::pair<const J*, int>> open{{&j, 1}};
    while (!open.empty()) {
        auto [v, depth] = open.back();
        open.pop_back();
        if (!v->is_structured()) continue;
        if (depth > limits::kMaxDepth) tooDeep();
        for (const J& e : *v) open.emplace_back(&e, depth + 1);
    }
}

template <class J> Pack parseAny(const J& j, const std::string& dir, bool checkFiles) {
    checkDepth(j);
    try {
        return BookReader<NlValue<J>>(NlValue<J>{&j}, dir, checkFiles).read();
    } catch (const nlohmann::json::exception& e) {
        // A safety net: every read above checks the type first.
        throw PackError(std::string("book.json: unexpected content: ") + e.what());
    }
}

// One open container on the way to a value: in an object, the key being read;
// in an array, the index of the element being read.
struct PathStep {
    bool object;
    std::string_view key;
    size_t index;
};

// Refuses a key given twice, in the object at the end of the path: names the
// part of the book it lies in and the field that leads to it.
[[noreturn]] void duplicateKey(const std::vector<PathStep>& levels, std::string_view keyText) {
    const std::string key(keyText);
    const size_t depth = levels.size();  // the object holding the key is levels[depth - 1]
    auto join = [&](size_t from) {
        std::string f;
        for (size_t i = from; i + 1 < depth; ++i) {
            if (levels[i].object) f += (f.empty() ? "" : ".") + std::string(levels[i].key);
            else f += "[" + std::to_string(levels[i].index) + "]";
        }
        return f;
    };
    const std::string what = "key " + inQuotes(key) + " is given twice";
    if (depth >= 2 && levels[0].object) {
        const std::string section(levels[0].key);
        const char* part = section == "symbols"  ? "symbol"
                           : section == "sounds" ? "sound"
                           : section == "images" ? "image"
                           : section == "fonts"  ? "font"
                                                 : nullptr;
        if (part && depth == 2) failText("", section, std::string(part) + " " + inQuotes(key) + " is given twice");
        if (part && section != "fonts" && levels[1].object) {
            const std::string where = std::string(part) + " " + inQuotes(std::string(levels[1].key));
            if (section == "symbols" && depth == 4 && levels[2].object && levels[2].key == "labels")
                failText(where, join(2), "label " + inQuotes(key) + " is given twice");
            failText(where, join(2), what);
        }
    }
    failText("", join(0), what);
}

// simdjson keeps both members of a key given twice. This walk over the whole
// document, in text order, refuses the first such key, as a reader of the
// text would meet it. Small objects are searched in place; large ones (the
// book's lists of symbols and sounds) through a hash set.
class DuplicateKeys {
public:
    // Throws the PackError that names the first key given twice.
    void check(simdjson::dom::element e) { walk(e); }

private:
    static constexpr size_t kSmallObject = 16;

    void walk(simdjson::dom::element e) {
        using T = simdjson::dom::element_type;
        if (e.type() == T::OBJECT) {
            simdjson::dom::object o = e.get_object().value_unsafe();
            const size_t base = keys_.size();
            const bool small = o.size() < kSmallObject;
            std::unordered_set<std::string_view> big;
            if (!small) big.reserve(o.size());
            levels_.push_back({true, {}, 0});
            for (simdjson::dom::key_value_pair m : o) {
                bool seen;
                if (small) {
                    seen = false;
                    for (size_t i = base; i < keys_.size() && !seen; ++i) seen = keys_[i] == m.key;
                    keys_.push_back(m.key);
                } else {
                    seen = !big.insert(m.key).second;
                }
                if (seen) duplicateKey(levels_, m.key);
                levels_.back().key = m.key;
                walk(m.value);
            }
            levels_.pop_back();
            keys_.resize(base);
        } else if (e.type() == T::ARRAY) {
            levels_.push_back({false, {}, 0});
            const simdjson::dom::array a = e.get_array().value_unsafe();
            size_t i = 0;
            for (simdjson::dom::element x : a) {
                levels_.back().index = i++;
                walk(x);
            }
            levels_.pop_back();
        }
    }

    std::vector<PathStep> levels_;
    std::vector<std::string_view> keys_;  // the keys read so far in each open small object
};

// Builds the document from the parser's events (the text order of keys kept)
// and refuses a key given twice in one object, naming the path that leads to
// it: a parsed object would silently keep only one of the two values.
class BookBuilder {
public:
    using J = nlohmann::ordered_json;

    explicit BookBuilder(J& root) : root_(root) {}

    bool null() { return put(nullptr), true; }
    bool boolean(bool v) { return put(v), true; }
    bool number_integer(J::number_integer_t v) { return put(v), true; }
    bool number_unsigned(J::number_unsigned_t v) { return put(v), true; }
    bool number_float(J::number_float_t v, const J::string_t&) { return put(v), true; }
    bool string(J::string_t& v) { return put(std::move(v)), true; }
    bool binary(J::binary_t& v) { return put(J::binary(std::move(v))), true; }
    bool start_object(std::size_t) { return open(J::object()); }
    bool start_array(std::size_t) { return open(J::array()); }
    bool end_object() { return levels_.pop_back(), true; }
    bool end_array() { return levels_.pop_back(), true; }

    bool key(J::string_t& k) {
        Level& l = levels_.back();
        auto* members = l.value->get_ptr<J::object_t*>();
        bool seen;
        if (members->size() < kSmallObject) {
            seen = members->find(k) != members->end();
        } else {
            if (l.bigKeys.empty())
                for (const auto& m : *members) l.bigKeys.insert(m.first);
            seen = !l.bigKeys.insert(k).second;
        }
        if (seen) {
            duplicate(k);
            l.member = &(*l.value)[k];
        } else {
            // A new key: append it (the map's own lookup is linear, and the
            // book's large objects hold thousands of members).
            members->emplace_back(k, nullptr);
            l.member = &members->back().second;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        return false;
    }
    const std::string& error() const { return error_; }
    // Whether the text was refused for nesting deeper than the limit.
    bool tooDeep() const { return tooDeep_; }

private:
    static constexpr size_t kSmallObject = 16;  // below this, a linear search is cheapest

    struct Level {
        J* value;
        J* member;                                // in an object: the member being read
        std::unordered_set<std::string> bigKeys;  // filled only for large objects
    };

    // A container begins; past the depth limit the parse stops here, before
    // anything walks the tree.
    bool open(J container) {
        if (levels_.size() >= size_t(limits::kMaxDepth)) return tooDeep_ = true, false;
        levels_.push_back({put(std::move(container)), nullptr, {}});
        return true;
    }

    template <class V> J* put(V&& v) {
        if (levels_.empty()) {
            root_ = J(std::forward<V>(v));
            return &root_;
        }
        Level& l = levels_.back();
        if (l.value->is_array()) {
            l.value->push_back(J(std::forward<V>(v)));
            return &l.value->back();
        }
        *l.member = J(std::forward<V>(v));
        return l.member;
    }

    // The open containers, each with the key last read in it (an object) or
    // the element last begun (an array).
    [[noreturn]] void duplicate(const std::string& key) const {
        std::vector<PathStep> path;
        path.reserve(levels_.size());
        for (const Level& l : levels_) {
            if (l.value->is_object())
                path.push_back({true, l.value->template get_ptr<const J::object_t*>()->back().first, 0});
            else path.push_back({false, {}, l.value->size() - 1});
        }
        duplicateKey(path, key);
    }

    J& root_;
    std::vector<Level> levels_;
    std::string error_;
    bool tooDeep_ = false;
};

}  // namespace

std::optional<Color> parseColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    Color v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char ch = text[i];
        unsigned d;
        if (ch >= '0' && ch <= '9') d = unsigned(ch - '0');
        else if (ch >= 'a' && ch <= 'f') d = unsigned(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F') d = unsigned(ch - 'A' + 10);
        else return std::nullopt;
        v = (v << 4) | d;
    }
    if (text.size() == 7) v |= 0xFF000000u;
    return v;
}

Pack parsePack(const nlohmann::json& j, const std::string& dir, bool checkFiles) {
    return parseAny(j, dir, checkFiles);
}

Pack parsePack(const nlohmann::ordered_json& j, const std::string& dir, bool checkFiles) {
    return parseAny(j, dir, checkFiles);
}

namespace {

// The text read by nlohmann's parser, building an ordered tree: slower, but it
// names the place of a syntax fault in its message.
Pack parseTextSlowly(std::string_view text, const std::string& dir, bool checkFiles) {
    nlohmann::ordered_json j;
    BookBuilder builder(j);
    if (!nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &builder)) {
        if (builder.tooDeep()) tooDeep();
        // parse errors, and numbers too large for a double
        std::string what = builder.error();
        if (what.rfind("[json.exception.", 0) == 0) {
            auto close = what.find("] ");
            if (close != std::string::npos) what.erase(0, close + 2);
        }
        throw PackError("book.json: not valid JSON: " + what);
    }
    return parsePack(j, dir, checkFiles);
}

// The book built straight from simdjson's document. Text that simdjson
// refuses is read again by the slower parser, which names the fault as it
// always has (and reads the rare book only it accepts, such as one nested
// deeper than simdjson's 1024 levels). `padded`: the text is followed by
// simdjson::SIMDJSON_PADDING readable bytes, so the parser need not copy it.
Pack parseText(std::string_view text, bool padded, const std::string& dir, bool checkFiles) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.allocate(text.size(), size_t(limits::kMaxDepth)) != simdjson::SUCCESS ||
        parser.parse(text.data(), text.size(), !padded).get(root) != simdjson::SUCCESS)
        return parseTextSlowly(text, dir, checkFiles);
    // In a large book, keys given twice are looked for on a thread of their
    // own while the book is read; such a key is reported before any other
    // fault, as the text would show it first.
    constexpr size_t kLargeText = 128 * 1024;
    std::exception_ptr duplicate;
    auto lookForDuplicates = [&] {
        try {
            DuplicateKeys().check(root);
        } catch (...) {
            duplicate = std::current_exception();
        }
    };
    std::thread walker;
    if (text.size() >= kLargeText) {
        try {
            walker = std::thread(lookForDuplicates);
        } catch (const std::system_error&) {
            // no thread to be had
        }
    }
    if (!walker.joinable()) lookForDuplicates();
    auto joined = [&] {
        if (walker.joinable()) walker.join();
        if (duplicate) std::rethrow_exception(duplicate);
    };
    Pack pack;
    try {
        pack = BookReader<SjValue>(SjValue{root}, dir, checkFiles).read();
    } catch (...) {
        joined();
        throw;
    }
    joined();
    return pack;
}

}  // namespace

Pack parsePackText(const std::string& text, const std::string& dir, bool checkFiles) {
    return parseText(text, false, dir, checkFiles);
}

Pack loadPack(const std::string& dir) {
    const fs::path file = fs::path(dir) / "book.json";
    const std::string unreadable = "book.json: cannot be read (" + file.string() + ")";
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw PackError(unreadable);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw PackError(unreadable);
    }
    if (std::uint64_t(st.st_size) > limits::kMaxBookBytes) {
        ::close(fd);
        throw PackError("book.json: larger than " + mib(limits::kMaxBookBytes) + " (" + file.string() + ")");
    }
    simdjson::padded_string text(size_t(st.st_size));
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got != text.size()) throw PackError(unreadable);
    return parseText(std::string_view(text.data(), text.size()), true, dir, true);
}

}  // namespace rt

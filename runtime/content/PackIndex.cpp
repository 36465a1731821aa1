#include "content/PackIndex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include <xxhash.h>

#include "content/BookReader.h"
#include "content/PackFiles.h"
#include "content/PackLimits.h"

namespace rt::packread {
namespace {

// The header (kHeaderBytes): magic, version, the number of symbols, the
// size and the XXH3-64 of book.json, where the value of "symbols" lies in it,
// the XXH3-64 of everything after the header, the number of sounds, where the
// value of "sounds" lies. Then one entry a symbol and one a sound, each table
// in the byte order of the names, then the names.
constexpr char kMagic[8] = {'T', 'I', 'R', 'A', 'V', 'I', 'D', 'X'};
constexpr std::uint32_t kVersion = 2;
constexpr size_t kHeaderBytes = 80, kEntryBytes = 16;

std::uint32_t get32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | std::uint8_t(p[i]);
    return v;
}

std::uint64_t get64(const char* p) { return std::uint64_t(get32(p)) | std::uint64_t(get32(p + 4)) << 32; }

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

void put64(std::string& out, std::uint64_t v) {
    put32(out, std::uint32_t(v));
    put32(out, std::uint32_t(v >> 32));
}

// A range of book.json.
struct Range {
    size_t at, length;
};

// A table of the index: entries of (name place, name length, value place,
// value length), sorted by name. The digests say that the index is the one
// written for the text, not that whoever wrote it kept to the bounds: each
// entry is checked when it is read.
struct Table {
    const char* entries = nullptr;
    const char* names = nullptr;
    size_t namesBytes = 0, textBytes = 0, count = 0;

    std::string_view name(const char* e) const {
        const size_t at = get32(e), length = get32(e + 4);
        if (at > namesBytes || length > namesBytes - at) return {};
        return {names + at, length};
    }
    // The range of the value named `key`, by halves over the entries.
    std::optional<Range> find(std::string_view key) const {
        size_t lo = 0, hi = count;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            const char* e = entries + kEntryBytes * mid;
            const int c = name(e).compare(key);
            if (c == 0) {
                const size_t at = get32(e + 8), length = get32(e + 12);
                if (at > textBytes || length > textBytes - at) return std::nullopt;
                return Range{at, length};
            }
            if (c < 0) lo = mid + 1;
            else hi = mid;
        }
        return std::nullopt;
    }
};

// The symbols and sounds of an indexed book, each built from its own stretch
// of the text the first time it is asked for. Used under the source's mutex
// only (Pack::symbol, Pack::sound), which guards the parser.
class IndexedBook : public PackSource {
public:
    IndexedBook(std::unique_ptr<OpenFile> text, FileBytes index) : text_(std::move(text)), index_(std::move(index)) {
        const char* h = index_.data();
        symbols_.count = get32(h + 12);
        sounds_.count = get32(h + 56);
        symbols_.entries = h + kHeaderBytes;
        sounds_.entries = symbols_.entries + kEntryBytes * symbols_.count;
        symbols_.names = sounds_.names = sounds_.entries + kEntryBytes * sounds_.count;
        symbols_.namesBytes = sounds_.namesBytes = size_t(index_.data() + index_.size() - symbols_.names);
        symbols_.textBytes = sounds_.textBytes = text_->size();
    }

    bool build(const Pack& pack, const std::string& id, SymbolDef& out) const override {
        std::optional<Range> r = symbols_.find(id);
        if (!r) return false;
        BookReader<SjValue>::readOne(parse(*r, "symbol '" + id + "'"), pack, known(symbols_), known(sounds_), out);
        return true;
    }

    bool buildSound(const std::string& key, SoundDef& out) const override {
        std::optional<Range> r = sounds_.find(key);
        if (!r) return false;
        out = BookReader<SjValue>::readSound(parse(*r, "sound '" + key + "'"), key);
        return true;
    }

    size_t count() const override { return symbols_.count; }

    BookReader<SjValue>::Known knownSymbol() const { return known(symbols_); }

private:
    static BookReader<SjValue>::Known known(const Table& t) {
        return [&t](std::string_view key) { return t.find(key).has_value(); };
    }

    // The value in `r`, read from the book as it is wanted (simdjson keeps
    // what it parsed, so the buffer serves the next read).
    SjValue parse(Range r, const std::string& what) const {
        simdjson::dom::element v;
        if (!text_->read(r.at, r.length, stretch_) ||
            (parser_.max_depth() != size_t(limits::kMaxDepth) &&
             parser_.allocate(r.length, size_t(limits::kMaxDepth)) != simdjson::SUCCESS))
            throw PackError("book.json: " + what + ": cannot be read");
        if (parser_.parse(stretch_.data(), r.length, false).get(v) != simdjson::SUCCESS)
            throw PackError("book.json: " + what + ": does not match book.index");
        return SjValue{v};
    }

    std::unique_ptr<OpenFile> text_;
    mutable std::vector<char> stretch_;
    FileBytes index_;
    Table symbols_, sounds_;
    mutable simdjson::dom::parser parser_;
};

// Whether `index` is whole and was made from `text`: both digests match, and
// its tables and ranges lie within the index and the text.
bool matches(const FileBytes& index, const OpenFile& text) {
    const char* h = index.data();
    if (index.size() < kHeaderBytes || std::memcmp(h, kMagic, 8) != 0 || get32(h + 8) != kVersion) return false;
    const std::uint64_t count = std::uint64_t(get32(h + 12)) + get32(h + 56);
    if (get64(h + 16) != text.size() || get32(h + 12) == 0 || kHeaderBytes + kEntryBytes * count > index.size())
        return false;
    for (const size_t at : {32, 64}) {
        const std::uint64_t rangeAt = get64(h + at), rangeLength = get64(h + at + 8);
        if (rangeAt > text.size() || rangeLength > text.size() - rangeAt) return false;
    }
    if (XXH3_64bits(h + kHeaderBytes, index.size() - kHeaderBytes) != get64(h + 48)) return false;
    return text.digest() == get64(h + 24);
}

}  // namespace

std::optional<Pack> loadIndexed(const std::string& dir) {
    auto text = std::make_unique<OpenFile>();
    FileBytes index;
    if (!text->open(dir + "/book.json", limits::kMaxBookBytes) ||
        readWholeFile(dir + "/book.index", limits::kMaxFileBytes, index) != ReadFile::Ok || !matches(index, *text))
        return std::nullopt;
    // The top-level fields: the book with empty objects in place of the values
    // of "symbols" and "sounds", in the order they stand in the text.
    const char* h = index.data();
    std::vector<Range> cut{{size_t(get64(h + 32)), size_t(get64(h + 40))}};
    if (get64(h + 72) > 0) cut.push_back({size_t(get64(h + 64)), size_t(get64(h + 72))});
    std::sort(cut.begin(), cut.end(), [](Range a, Range b) { return a.at < b.at; });
    if (cut.size() == 2 && cut[0].at + cut[0].length > cut[1].at) return std::nullopt;
    std::string headText;
    size_t from = 0;
    for (Range r : cut) {
        if (!text->append(from, r.at - from, headText)) return std::nullopt;
        headText.append("{}");
        from = r.at + r.length;
    }
    if (!text->append(from, text->size() - from, headText)) return std::nullopt;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.allocate(headText.size(), size_t(limits::kMaxDepth)) != simdjson::SUCCESS ||
        parser.parse(headText).get(root) != simdjson::SUCCESS)
        return std::nullopt;

    auto book = std::make_shared<IndexedBook>(std::move(text), std::move(index));
    Pack pack = BookReader<SjValue>::readHead(SjValue{root}, dir, book->knownSymbol());
    pack.source = book;
    const SymbolDef* top = pack.symbol(pack.root);
    if (top && top->kind != SymbolKind::Clip)
        failText("", "root", inQuotes(pack.root) + " is a " + kindName(top->kind) + " symbol; the root must be a clip");
    return pack;
}

namespace {

// The stretch of text of each member's value of one object of the book.
struct Found {
    std::string key;
    size_t at, length;
};

// The members of the object `o` (each an object itself), and the range of
// `o` from the brace before its first key to the one after its last value
// (only blanks stand between); an empty range for an empty object.
Range membersOf(simdjson::ondemand::object o, const FileBytes& text, std::vector<Found>& found) {
    const char* firstKey = nullptr;
    for (auto member : o) {
        if (!firstKey) firstKey = member.key().value().raw();
        std::string key(std::string_view(member.unescaped_key()));
        simdjson::ondemand::object value = member.value().get_object();
        std::string_view raw = value.raw_json();
        found.push_back({std::move(key), size_t(raw.data() - text.data()), raw.size()});
    }
    if (found.empty()) return {0, 0};
    const std::string_view all = text.view();
    const size_t at = all.rfind('{', size_t(firstKey - text.data()));
    const size_t end = all.find('}', found.back().at + found.back().length) + 1;
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.key < b.key; });
    return {at, end - at};
}

}  // namespace

std::string indexOf(const FileBytes& text) {
    std::vector<Found> symbols, sounds;
    Range symbolsRange{0, 0}, soundsRange{0, 0};
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document doc = parser.iterate(
        simdjson::padded_string_view(text.data(), text.size(), text.size() + simdjson::SIMDJSON_PADDING));
    for (auto field : doc.get_object()) {
        const std::string_view key = field.unescaped_key();
        if (key == "symbols") symbolsRange = membersOf(field.value().get_object(), text, symbols);
        else if (key == "sounds") soundsRange = membersOf(field.value().get_object(), text, sounds);
    }
    if (symbols.empty()) throw PackError("book.json: symbols: the book has no symbols");

    std::string entries, names;
    for (const std::vector<Found>* table : {&symbols, &sounds}) {
        for (const Found& f : *table) {
            put32(entries, std::uint32_t(names.size()));
            put32(entries, std::uint32_t(f.key.size()));
            put32(entries, std::uint32_t(f.at));
            put32(entries, std::uint32_t(f.length));
            names += f.key;
        }
    }
    const std::string body = entries + names;
    std::string out(kMagic, 8);
    put32(out, kVersion);
    put32(out, std::uint32_t(symbols.size()));
    put64(out, text.size());
    put64(out, XXH3_64bits(text.data(), text.size()));
    put64(out, symbolsRange.at);
    put64(out, symbolsRange.length);
    put64(out, XXH3_64bits(body.data(), body.size()));
    put32(out, std::uint32_t(sounds.size()));
    put32(out, 0);
    put64(out, soundsRange.at);
    put64(out, soundsRange.length);
    return out + body;
}

}  // namespace rt::packread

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

// The header: magic, version, symbol count, the size and the XXH3-64 of
// book.json, where the value of "symbols" lies in it, and the XXH3-64 of
// everything after the header. Then one entry a symbol, in the byte order of
// the ids, then the ids.
constexpr char kMagic[8] = {'T', 'I', 'R', 'A', 'V', 'I', 'D', 'X'};
constexpr std::uint32_t kVersion = 1;
constexpr size_t kHeaderBytes = 56, kEntryBytes = 16;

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

// The symbols of an indexed book, each built from its own stretch of the
// text the first time it is asked for. Used under the source's mutex only
// (Pack::symbol), which guards the parser.
class IndexedSymbols : public SymbolSource {
public:
    IndexedSymbols(std::shared_ptr<const FileBytes> text, FileBytes index)
        : text_(std::move(text)), index_(std::move(index)), count_(get32(index_.data() + 12)) {
        names_ = kHeaderBytes + kEntryBytes * count_;
    }

    bool build(const Pack& pack, const std::string& id, SymbolDef& out) const override {
        const char* e = find(id);
        if (!e) return false;
        const size_t at = get32(e + 8), length = get32(e + 12);
        simdjson::dom::element v;
        if (parser_.max_depth() != size_t(limits::kMaxDepth) &&
            parser_.allocate(length, size_t(limits::kMaxDepth)) != simdjson::SUCCESS)
            throw PackError("book.json: symbol '" + id + "': cannot be read");
        // The text is padded at its end, so a stretch of it needs no copy.
        if (parser_.parse(text_->data() + at, length, false).get(v) != simdjson::SUCCESS)
            throw PackError("book.json: symbol '" + id + "': does not match book.index");
        BookReader<SjValue>::readOne(SjValue{v}, pack, known(), out);
        return true;
    }

    size_t count() const override { return count_; }

    bool has(std::string_view id) const { return find(id) != nullptr; }
    BookReader<SjValue>::Known known() const {
        return [this](std::string_view id) { return has(id); };
    }

private:
    std::string_view name(const char* entry) const {
        return std::string_view(index_.data() + names_ + get32(entry), get32(entry + 4));
    }

    // The entry of `id`, by halves over the sorted entries.
    const char* find(std::string_view id) const {
        size_t lo = 0, hi = count_;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            const char* e = index_.data() + kHeaderBytes + kEntryBytes * mid;
            const int c = name(e).compare(id);
            if (c == 0) return e;
            if (c < 0) lo = mid + 1;
            else hi = mid;
        }
        return nullptr;
    }

    std::shared_ptr<const FileBytes> text_;
    FileBytes index_;
    size_t count_, names_ = 0;
    mutable simdjson::dom::parser parser_;
};

// Whether `index` is whole and was made from `text`: both digests match and
// every entry lies within the index and the text.
bool matches(const FileBytes& index, const FileBytes& text) {
    const char* h = index.data();
    if (index.size() < kHeaderBytes || std::memcmp(h, kMagic, 8) != 0 || get32(h + 8) != kVersion) return false;
    const std::uint64_t count = get32(h + 12);
    if (get64(h + 16) != text.size() || count == 0 || kHeaderBytes + kEntryBytes * count > index.size()) return false;
    const std::uint64_t symbolsAt = get64(h + 32), symbolsLength = get64(h + 40);
    if (symbolsAt > text.size() || symbolsLength > text.size() - symbolsAt) return false;
    if (XXH3_64bits(h + kHeaderBytes, index.size() - kHeaderBytes) != get64(h + 48)) return false;
    if (XXH3_64bits(text.data(), text.size()) != get64(h + 24)) return false;
    const size_t names = kHeaderBytes + kEntryBytes * count, namesBytes = index.size() - names;
    for (std::uint64_t i = 0; i < count; ++i) {
        const char* e = h + kHeaderBytes + kEntryBytes * i;
        if (get32(e) > namesBytes || get32(e + 4) > namesBytes - get32(e)) return false;
        if (get32(e + 8) > text.size() || get32(e + 12) > text.size() - get32(e + 8)) return false;
    }
    return true;
}

}  // namespace

std::optional<Pack> loadIndexed(const std::string& dir, std::shared_ptr<const FileBytes> text) {
    FileBytes index;
    if (readWholeFile(dir + "/book.index", limits::kMaxFileBytes, index) != ReadFile::Ok || !matches(index, *text))
        return std::nullopt;
    // The top-level fields: the book with an empty "symbols" in place of its own.
    const char* h = index.data();
    const size_t symbolsAt = get64(h + 32), symbolsEnd = symbolsAt + get64(h + 40);
    std::string headText;
    headText.reserve(text->size() - (symbolsEnd - symbolsAt) + 2);
    headText.append(text->data(), symbolsAt).append("{}").append(text->data() + symbolsEnd, text->size() - symbolsEnd);
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.allocate(headText.size(), size_t(limits::kMaxDepth)) != simdjson::SUCCESS ||
        parser.parse(headText).get(root) != simdjson::SUCCESS)
        return std::nullopt;

    auto symbols = std::make_shared<IndexedSymbols>(std::move(text), std::move(index));
    Pack pack = BookReader<SjValue>::readHead(SjValue{root}, dir, symbols->known());
    pack.source = symbols;
    const SymbolDef* top = pack.symbol(pack.root);
    if (top && top->kind != SymbolKind::Clip)
        failText("", "root", inQuotes(pack.root) + " is a " + kindName(top->kind) + " symbol; the root must be a clip");
    return pack;
}

std::string indexOf(const FileBytes& text) {
    // The stretch of text of every symbol's value, found by simdjson's
    // on-demand reader, which points into the text it reads.
    struct Found {
        std::string id;
        size_t at, length;
    };
    std::vector<Found> found;
    size_t symbolsAt = 0, symbolsEnd = 0;
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document doc = parser.iterate(
        simdjson::padded_string_view(text.data(), text.size(), text.size() + simdjson::SIMDJSON_PADDING));
    for (auto field : doc.get_object()) {
        if (std::string_view(field.unescaped_key()) != "symbols") continue;
        const char* firstKey = nullptr;
        for (auto member : field.value().get_object()) {
            if (!firstKey) firstKey = member.key().value().raw();
            std::string id(std::string_view(member.unescaped_key()));
            simdjson::ondemand::object symbol = member.value().get_object();
            std::string_view raw = symbol.raw_json();
            found.push_back({std::move(id), size_t(raw.data() - text.data()), raw.size()});
        }
        // The object runs from the brace before its first key to the one after
        // its last value; only blanks stand between them.
        if (found.empty()) throw PackError("book.json: symbols: the book has no symbols");
        symbolsAt = std::string_view(text.data(), text.size()).rfind('{', size_t(firstKey - text.data()));
        symbolsEnd = std::string_view(text.data(), text.size()).find('}', found.back().at + found.back().length) + 1;
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.id < b.id; });

    std::string entries, names;
    for (const Found& f : found) {
        put32(entries, std::uint32_t(names.size()));
        put32(entries, std::uint32_t(f.id.size()));
        put32(entries, std::uint32_t(f.at));
        put32(entries, std::uint32_t(f.length));
        names += f.id;
    }
    const std::string body = entries + names;
    std::string out(kMagic, 8);
    put32(out, kVersion);
    put32(out, std::uint32_t(found.size()));
    put64(out, text.size());
    put64(out, XXH3_64bits(text.data(), text.size()));
    put64(out, symbolsAt);
    put64(out, symbolsEnd - symbolsAt);
    put64(out, XXH3_64bits(body.data(), body.size()));
    return out + body;
}

}  // namespace rt::packread

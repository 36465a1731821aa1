// book.index read beside a fixed small book: the input is the index with its
// magic, version, the book's size and both digests put right, so that every
// input reaches the reading of its tables. Whatever the entries say, loading
// and looking up symbols and sounds gives a pack or a refusal, never a read
// outside the index or the book.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <xxhash.h>

#include "content/PackLoader.h"

namespace {

namespace fs = std::filesystem;

const char kBook[] = R"({"format":1,"root":"M","fonts":{"latin":"f.ttf"},)"
                     R"("sounds":{"s":{"file":"s.wav","duration":1},"t":{"file":"t.wav","duration":2}},)"
                     R"("symbols":{"M":{"kind":"clip","frames":2,"children":[{"symbol":"T"}],)"
                     R"("audio":[{"sound":"s"}]},"T":{"kind":"text","text":{"text":"x"}}}})";

const fs::path& packDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("tiravel-fuzz-index-" + std::to_string(::getpid()));
        fs::create_directories(d);
        std::ofstream(d / "book.json", std::ios::binary) << kBook;
        std::ofstream(d / "f.ttf", std::ios::binary) << "";
        return d;
    }();
    return dir;
}

void put64(std::string& s, size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHeader = 80;
    if (size < kHeader) return 0;
    std::string index(reinterpret_cast<const char*>(data), size);
    index.replace(0, 12, std::string("TIRAVIDX\x02\0\0\0", 12));
    const std::string book(kBook);
    put64(index, 16, book.size());
    put64(index, 24, XXH3_64bits(book.data(), book.size()));
    put64(index, 48, XXH3_64bits(index.data() + kHeader, index.size() - kHeader));
    std::ofstream(packDir() / "book.index", std::ios::binary | std::ios::trunc) << index;
    try {
        rt::Pack p = rt::loadPack(packDir().string(), rt::PackCheck::IndexWhenItMatches);
        for (const char* id : {"M", "T", "X"}) p.symbol(id);
        for (const char* key : {"s", "t", "u"}) p.sound(key);
    } catch (const rt::PackError&) {
    }
    return 0;
}

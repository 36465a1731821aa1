/*
 * Turns a pack folder into a Pack, or throws a PackError. A load tries the index first when the
 * caller allows it, and otherwise reads book.json whole and hands its text to the full check.
 * Writing the index goes through the same read and the same check, so a refused book stops the
 * work before book.index is touched. Nothing is kept between calls.
 */
#include "content/PackLoader.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <simdjson.h>
#include <unistd.h>

#include "content/BookText.h"
#include "content/PackFiles.h"
#include "content/PackIndex.h"
#include "content/PackLimits.h"

namespace rt {

using namespace packread;

namespace {

// book.json of the pack in `dir`, read whole.
std::shared_ptr<FileBytes> readBook(const std::string& dir) {
    const fs::path file = fs::path(dir) / "book.json";
    auto text = std::make_shared<FileBytes>();
    switch (readWholeFile(file.string(), limits::kMaxBookBytes, *text)) {
    case ReadFile::Ok: return text;
    case ReadFile::TooLarge:
        throw PackError("book.json: larger than " + mib(limits::kMaxBookBytes) + " (" + file.string() + ")");
    case ReadFile::Unreadable: break;
    }
    throw PackError("book.json: cannot be read (" + file.string() + ")");
}

}  // namespace

std::optional<Color> parseColor(std::string_view text) {
    // The length is tested first, so text[0] is never read from an empty string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    Color v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char ch = text[i];
        unsigned d;
        if (ch >= '0' && ch <= '9') d = unsigned(ch - '0');
        else if (ch >= 'a' && ch <= 'f') d = unsigned(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F') d = unsigned(ch - 'A' + 10);
        else return std::nullopt;
        // Each digit moves the earlier ones up four bits: "#80102030" ends as 0x80102030, while
        // "#102030" gives 0x102030 and still needs its alpha byte.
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

Pack parsePackText(const std::string& text, const std::string& dir, bool checkFiles) {
    return parseText(text, false, dir, checkFiles);
}

Pack loadPack(const std::string& dir, PackCheck check) {
    if (check == PackCheck::IndexWhenItMatches) {
        // No result only means that the index can't be used, so the full check follows; a
        // PackError thrown in here goes straight to the caller.
        if (std::optional<Pack> pack = loadIndexed(dir)) return std::move(*pack);
    }
    std::shared_ptr<FileBytes> text = readBook(dir);
    return parseText(std::string_view(text->data(), text->size()), true, dir, true);
}

void writePackIndex(const std::string& dir) {
    std::shared_ptr<FileBytes> text = readBook(dir);
    // Called for its PackError alone; the Pack is dropped. The index is then made from these same
    // bytes in memory, not from a second read of the file.
    parseText(std::string_view(text->data(), text->size()), true, dir, true);
    std::string index;
    try {
        index = indexOf(*text);
    } catch (const simdjson::simdjson_error& e) {
        throw PackError(std::string("book.json: cannot be indexed: ") + e.what());
    }
    // An index that is already right is left as it is; any other is written
    // aside and renamed over the old one, so that a start never meets half an index.
    const std::string file = dir + "/book.index", aside = file + ".new";
    FileBytes old;
    if (readWholeFile(file, limits::kMaxFileBytes, old) == ReadFile::Ok &&
        std::string_view(old.data(), old.size()) == index)
        return;
    std::FILE* f = std::fopen(aside.c_str(), "wb");
    bool ok = f && std::fwrite(index.data(), 1, index.size(), f) == index.size();
    // The data is forced to disk before the rename, so that the new name can't come to stand for
    // unwritten contents after a crash. A short write keeps ok false, and the file is still closed
    // below.
    ok = f && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0 && ok;
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok || std::rename(aside.c_str(), file.c_str()) != 0) {
        std::remove(aside.c_str());
        throw PackError("book.index: cannot be written (" + file + ")");
    }
}

}  // namespace rt

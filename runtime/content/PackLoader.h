#pragma once
// Reading and checking a content pack (see docs/content-format.md). The loader
// either returns a whole, valid pack or throws a PackError whose message names
// the file, the symbol and the field at fault; it never returns part of a pack.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/Symbol.h"

namespace rt {

// A content pack that cannot be used. The message reads like
// "book.json: symbol 'mcCon': children[3].to: frame 95 is past the last frame 92".
struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How much of a pack loadPack checks.
enum class PackCheck {
    // The whole pack, whatever index it has; every symbol is built.
    Whole,
    // A pack whose book.index matches its book.json (both as written by
    // writePackIndex) was checked whole when the index was written: its
    // top-level fields are read and its font and image files checked, and
    // each symbol is built when it is first asked for (Pack::symbol, so
    // Pack::symbols holds only those built so far); its sound files are read
    // when played. Any other pack is checked whole. What the program uses.
    IndexWhenItMatches,
};

// Reads dir/book.json and, checked whole, checks all of it and that every
// font, sound and image file it declares is a regular file of a sane size
// (relative to dir unless absolute) and that every sound file begins as a
// WAV, Ogg Vorbis or Ogg Opus sound. A large book is checked on a few threads
// of the loader's own, all ended before it returns; the fault reported is the
// same as when checked on one.
Pack loadPack(const std::string& dir, PackCheck check = PackCheck::Whole);

// Checks the whole pack in dir, as loadPack does, then writes dir/book.index,
// the index of its book.json that lets later starts build symbols as they are
// needed. Throws a PackError when the pack is refused or the index cannot be
// written.
void writePackIndex(const std::string& dir);

// Checks book.json given as text, parsed by simdjson (text it refuses is read
// again by nlohmann's parser, for a message that places the fault). Duplicate
// object keys anywhere are refused; where two labels stand on one frame,
// frameLabels keeps the one written first.
Pack parsePackText(const std::string& text, const std::string& dir, bool checkFiles);

// Checks an already parsed book. A nlohmann::json object keeps its keys sorted,
// so "written first" means alphabetically first there; ordered_json keeps the
// order of the text. Duplicate keys cannot be seen at this stage.
Pack parsePack(const nlohmann::json& j, const std::string& dir, bool checkFiles);
Pack parsePack(const nlohmann::ordered_json& j, const std::string& dir, bool checkFiles);

// "#RRGGBB" (opaque) or "#AARRGGBB", either case of hex digit, as 0xAARRGGBB;
// nothing for any other text.
std::optional<Color> parseColor(std::string_view text);

}  // namespace rt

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

// Reads dir/book.json, checks all of it, and checks that every font, sound and
// image file it declares exists (relative to dir unless absolute) and that
// every sound file begins as a WAV, Ogg Vorbis or Ogg Opus sound. A large
// book is checked on a few threads of the loader's own, all ended before it
// returns; the fault reported is the same as when checked on one.
Pack loadPack(const std::string& dir);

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

#pragma once
// book.json as text: parsed by simdjson, or, for text it refuses, by
// nlohmann's parser, which places a syntax fault; both refuse keys given
// twice and nesting past the limit before anything walks the tree.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/BookReader.h"

namespace rt::packread {

// Refuses a book nested deeper than limits::kMaxDepth.
[[noreturn]] void tooDeep();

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

// Checks the text of book.json. `padded`: the text is followed by
// simdjson::SIMDJSON_PADDING readable bytes, so the parser need not copy it.
Pack parseText(std::string_view text, bool padded, const std::string& dir, bool checkFiles);

}  // namespace rt::packread

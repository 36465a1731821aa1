#pragma once
// How deep JSON text nests, found by one flat pass over the text before any
// parser or recursive walk (dump, copy) meets it: a file nested a hundred
// thousand levels deep must be refused, not overflow the stack.
#include <cstddef>
#include <string_view>

namespace rt {

// Whether no array or object in `text` lies more than `maxDepth` levels deep
// (a top-level object is level 1). Brackets inside strings do not count;
// the text need not be valid JSON.
bool jsonNestingWithin(std::string_view text, size_t maxDepth);

}  // namespace rt

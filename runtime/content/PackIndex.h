#pragma once
// book.index: the index of a pack's book.json, written beside it once the
// whole pack has been checked (docs/content-format.md, "The index"). A start
// whose book.json is the very text the index was made from reads the book's
// top-level fields and builds each symbol when it is first asked for; any
// other start checks the whole book.
#include <memory>
#include <optional>
#include <string>

#include "content/PackFiles.h"
#include "core/Symbol.h"

namespace rt::packread {

// The pack of `dir`, if dir/book.index is an index of exactly the text of its
// book.json; nothing when there is no index or it does not match. The book
// stays open for the pack's life: each symbol and sound is read from it when
// first asked for. A fault in what it reads throws a PackError.
std::optional<Pack> loadIndexed(const std::string& dir);

// The index of `text`, the book.json of a pack checked whole.
std::string indexOf(const FileBytes& text);

}  // namespace rt::packread

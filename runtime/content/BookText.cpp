#include "content/BookText.h"

#include <exception>
#include <thread>
#include <unordered_set>

#include <simdjson.h>

namespace rt::packread {

void tooDeep() {
    throw PackError("book.json: nested deeper than " + std::to_string(limits::kMaxDepth) + " arrays and objects");
}

namespace {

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
    return parseAny(j, dir, checkFiles);
}

}  // namespace

// The book built straight from simdjson's document. Text that simdjson
// refuses is read again by the slower parser, which names the fault as it
// always has.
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

}  // namespace rt::packread

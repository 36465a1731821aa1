#pragma once
// Reading a parsed book: where a fault lies (Ctx) and the message that names
// it, one handle over the two parsers' values (a nlohmann value, or an
// element of simdjson's document), typed reads that name the field when a
// value has the wrong type, and the checks of values against their bounds.
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "content/PackLimits.h"
#include "content/PackLoader.h"
#include "core/Symbol.h"

namespace rt::packread {

// Where a fault lies: the part of the book ("symbol 'mcCon'", none at the top
// level) and the field path inside it ("children[3].to"). A chain of steps on
// the stack, made into text only when something fails, so that checking a
// valid book costs no string building.
struct Ctx {
    static constexpr size_t kNoIndex = size_t(-1);
    const Ctx* parent = nullptr;
    std::string_view part;    // the chain's root: "symbol", "sound", "image" or empty
    std::string_view name;    // the root: the id; a member step: the key
    size_t index = kNoIndex;  // an element step

    static Ctx of(std::string_view part, std::string_view id) { return {nullptr, part, id, kNoIndex}; }
    // A step keeps a pointer to the one before it: never step from a temporary.
    Ctx at(std::string_view key) const& { return {this, {}, key, kNoIndex}; }
    Ctx idx(size_t i) const& { return {this, {}, {}, i}; }
    Ctx at(std::string_view) const&& = delete;
    Ctx idx(size_t) const&& = delete;

    std::string where() const {
        const Ctx* c = this;
        while (c->parent) c = c->parent;
        return c->part.empty() ? std::string() : std::string(c->part) + " '" + std::string(c->name) + "'";
    }
    std::string field() const {
        std::vector<const Ctx*> steps;
        for (const Ctx* c = this; c->parent; c = c->parent) steps.push_back(c);
        std::string f;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if ((*it)->index != kNoIndex) f += "[" + std::to_string((*it)->index) + "]";
            else f += (f.empty() ? "" : ".") + std::string((*it)->name);
        }
        return f;
    }
};

[[noreturn]] inline void failText(const std::string& where, const std::string& field, const std::string& what) {
    std::string m = "book.json: ";
    if (!where.empty()) m += where + ": ";
    if (!field.empty()) m += field + ": ";
    throw PackError(m + what);
}

[[noreturn]] inline void fail(const Ctx& c, const std::string& what) { failText(c.where(), c.field(), what); }

inline std::string inQuotes(const std::string& s) { return "'" + s + "'"; }

inline std::string num(double d) {
    if (d == std::floor(d) && std::abs(d) < 1e15) return std::to_string(std::int64_t(d));
    std::ostringstream o;
    o << d;
    return o.str();
}

inline std::string num(int i) { return std::to_string(i); }

// ---- the two forms of a parsed book ----
//
// The reader below sees a JSON value through a small handle with one API: a
// nlohmann value (a book parsed by the caller), or an element of simdjson's
// document (the text of book.json). Handles are cheap to copy.

enum class JKind { Null, Bool, Int, Uint, Float, String, Array, Object, Other };

template <class J> struct NlValue {
    const J* v;

    JKind kind() const {
        using T = nlohmann::json::value_t;
        switch (v->type()) {
        case T::null: return JKind::Null;
        case T::boolean: return JKind::Bool;
        case T::number_integer: return JKind::Int;
        case T::number_unsigned: return JKind::Uint;
        case T::number_float: return JKind::Float;
        case T::string: return JKind::String;
        case T::array: return JKind::Array;
        case T::object: return JKind::Object;
        default: return JKind::Other;
        }
    }
    std::string_view str() const { return v->template get_ref<const std::string&>(); }
    bool boolean() const { return v->template get<bool>(); }
    std::int64_t i64() const { return v->template get<std::int64_t>(); }
    std::uint64_t u64() const { return v->template get<std::uint64_t>(); }
    double f64() const { return v->template get<double>(); }
    size_t size() const { return v->size(); }
    std::optional<NlValue> find(std::string_view key) const {
        auto it = v->find(std::string(key));
        if (it == v->end()) return std::nullopt;
        return NlValue{&*it};
    }
    template <class F> void members(F&& f) const {
        for (auto it = v->begin(); it != v->end(); ++it) f(std::string_view(it.key()), NlValue{&it.value()});
    }
    template <class F> void elements(F&& f) const {
        size_t i = 0;
        for (const J& e : *v) f(i++, NlValue{&e});
    }
    std::string dump() const { return v->dump(); }
    nlohmann::json toJson() const { return nlohmann::json(*v); }
};

struct SjValue {
    simdjson::dom::element e;

    JKind kind() const {
        using T = simdjson::dom::element_type;
        switch (e.type()) {
        case T::NULL_VALUE: return JKind::Null;
        case T::BOOL: return JKind::Bool;
        case T::INT64: return JKind::Int;
        case T::UINT64: return JKind::Uint;
        case T::DOUBLE: return JKind::Float;
        case T::STRING: return JKind::String;
        case T::ARRAY: return JKind::Array;
        case T::OBJECT: return JKind::Object;
        }
        return JKind::Other;
    }
    std::string_view str() const { return e.get_string().value_unsafe(); }
    bool boolean() const { return e.get_bool().value_unsafe(); }
    std::int64_t i64() const { return e.get_int64().value_unsafe(); }
    std::uint64_t u64() const { return e.get_uint64().value_unsafe(); }
    double f64() const {
        switch (kind()) {
        case JKind::Int: return double(i64());
        case JKind::Uint: return double(u64());
        default: return e.get_double().value_unsafe();
        }
    }
    size_t size() const {
        switch (kind()) {
        case JKind::Array: return e.get_array().value_unsafe().size();
        case JKind::Object: return e.get_object().value_unsafe().size();
        default: return 0;
        }
    }
    std::optional<SjValue> find(std::string_view key) const {
        auto r = e.at_key(key);  // an error for a missing key, or when e is not an object
        if (r.error()) return std::nullopt;
        return SjValue{r.value_unsafe()};
    }
    template <class F> void members(F&& f) const {
        const simdjson::dom::object o = e.get_object().value_unsafe();
        for (simdjson::dom::key_value_pair m : o) f(m.key, SjValue{m.value});
    }
    template <class F> void elements(F&& f) const {
        const simdjson::dom::array a = e.get_array().value_unsafe();
        size_t i = 0;
        for (simdjson::dom::element x : a) f(i++, SjValue{x});
    }
    // Numbers read as nlohmann reads them, so that messages and props come out
    // the same whichever way the book was parsed.
    nlohmann::json toJson() const {
        switch (kind()) {
        case JKind::Null: return nullptr;
        case JKind::Bool: return boolean();
        case JKind::Int: {
            std::int64_t i = i64();
            return i < 0 ? nlohmann::json(i) : nlohmann::json(std::uint64_t(i));
        }
        case JKind::Uint: return u64();
        case JKind::Float: return f64();
        case JKind::String: return std::string(str());
        case JKind::Array: {
            nlohmann::json a = nlohmann::json::array();
            elements([&](size_t, SjValue x) { a.push_back(x.toJson()); });
            return a;
        }
        case JKind::Object: {
            nlohmann::json o = nlohmann::json::object();
            members([&](std::string_view k, SjValue x) { o[std::string(k)] = x.toJson(); });
            return o;
        }
        default: return nullptr;
        }
    }
    std::string dump() const { return toJson().dump(); }
};

template <class V> std::string describe(const V& v) {
    switch (v.kind()) {
    case JKind::String: return "a string";
    case JKind::Bool: return "a boolean";
    case JKind::Int:
    case JKind::Uint:
    case JKind::Float: return "the number " + v.dump();
    case JKind::Null: return "null";
    case JKind::Array: return "an array";
    case JKind::Object: return "an object";
    default: return "a value of another type";
    }
}

// ---- typed reads: each names the field when the value has the wrong type ----

template <class V> std::optional<V> member(const V& obj, std::string_view key) { return obj.find(key); }

template <class V> V need(const V& obj, std::string_view key, const Ctx& c) {
    std::optional<V> v = obj.find(key);
    if (!v) fail(c.at(key), "missing");
    return *v;
}

template <class V> V asObject(const V& v, const Ctx& c) {
    if (v.kind() != JKind::Object) fail(c, "must be an object, got " + describe(v));
    return v;
}

template <class V> V asArray(const V& v, const Ctx& c) {
    if (v.kind() != JKind::Array) fail(c, "must be an array, got " + describe(v));
    return v;
}

template <class V> int asInt(const V& v, const Ctx& c) {
    if (v.kind() == JKind::Uint) {
        std::uint64_t u = v.u64();
        if (u > std::uint64_t(INT_MAX)) fail(c, "the number " + v.dump() + " is too large");
        return int(u);
    }
    if (v.kind() == JKind::Int) {
        std::int64_t i = v.i64();
        if (i < INT_MIN || i > INT_MAX) fail(c, "the number " + v.dump() + " is too large");
        return int(i);
    }
    fail(c, "must be a whole number, got " + describe(v));
}

template <class V> double asNumber(const V& v, const Ctx& c) {
    JKind k = v.kind();
    if (k != JKind::Int && k != JKind::Uint && k != JKind::Float) fail(c, "must be a number, got " + describe(v));
    double d = v.f64();
    if (!std::isfinite(d)) fail(c, "the number " + v.dump() + " is out of range");
    return d;
}

template <class V> std::string_view asString(const V& v, const Ctx& c) {
    if (v.kind() != JKind::String) fail(c, "must be a string, got " + describe(v));
    return v.str();
}

template <class V> bool asBool(const V& v, const Ctx& c) {
    if (v.kind() != JKind::Bool) fail(c, "must be true or false, got " + describe(v));
    return v.boolean();
}

template <class V> Color asColor(const V& v, const Ctx& c) {
    std::string_view s = asString(v, c);
    auto col = parseColor(s);
    if (!col) fail(c, inQuotes(std::string(s)) + " is not a colour (#RRGGBB or #AARRGGBB)");
    return *col;
}

template <class V> int optInt(const V& o, std::string_view k, const Ctx& c, int def) {
    auto v = member(o, k);
    return v ? asInt(*v, c.at(k)) : def;
}
template <class V> double optNumber(const V& o, std::string_view k, const Ctx& c, double def) {
    auto v = member(o, k);
    return v ? asNumber(*v, c.at(k)) : def;
}
template <class V> std::string optString(const V& o, std::string_view k, const Ctx& c, std::string_view def) {
    auto v = member(o, k);
    return std::string(v ? asString(*v, c.at(k)) : def);
}
template <class V> bool optBool(const V& o, std::string_view k, const Ctx& c, bool def) {
    auto v = member(o, k);
    return v ? asBool(*v, c.at(k)) : def;
}
template <class V> Color optColor(const V& o, std::string_view k, const Ctx& c, Color def) {
    auto v = member(o, k);
    return v ? asColor(*v, c.at(k)) : def;
}

// ---- value checks ----

inline void checkFrame(int f, int frames, const Ctx& c) {
    if (f < 1) fail(c, "frame " + num(f) + " is before the first frame 1");
    if (f > frames) fail(c, "frame " + num(f) + " is past the last frame " + num(frames));
}

inline void checkAbove0(double d, const Ctx& c) {
    if (!(d > 0)) fail(c, "must be above 0, got " + num(d));
}

inline void checkNotNegative(double d, const Ctx& c) {
    if (d < 0) fail(c, "must be 0 or more, got " + num(d));
}

inline void checkAtMost(double d, double most, const Ctx& c) {
    if (d > most) fail(c, "must be at most " + num(most) + ", got " + num(d));
}

inline void checkBetween(double d, double least, double most, const Ctx& c) {
    if (!(d >= least && d <= most)) fail(c, "must be from " + num(least) + " to " + num(most) + ", got " + num(d));
}

// A place, size or point in canvas units, either way from 0.
inline double checkLength(double d, const Ctx& c) {
    checkBetween(d, -limits::kMaxLength, limits::kMaxLength, c);
    return d;
}

// A size in canvas units: 0 or more, within the canvas's reach.
inline void checkSize(double d, const Ctx& c) {
    checkNotNegative(d, c);
    checkAtMost(d, limits::kMaxLength, c);
}

// A width or height in pixels.
inline void checkPixels(int n, const Ctx& c) {
    if (n <= 0) fail(c, "must be above 0, got " + num(n));
    checkAtMost(n, limits::kMaxPixels, c);
}

inline void checkNotEmpty(const std::string& s, const Ctx& c) {
    if (s.empty()) fail(c, "must not be empty");
}

inline const char* kindName(SymbolKind k) {
    switch (k) {
    case SymbolKind::Clip: return "clip";
    case SymbolKind::Button: return "button";
    case SymbolKind::Shape: return "shape";
    case SymbolKind::Text: return "text";
    case SymbolKind::Image: return "image";
    }
    return "?";
}

inline unsigned bit(SymbolKind k) { return 1u << unsigned(k); }

constexpr unsigned kClip = 1u << unsigned(SymbolKind::Clip);
constexpr unsigned kButton = 1u << unsigned(SymbolKind::Button);
constexpr unsigned kShape = 1u << unsigned(SymbolKind::Shape);
constexpr unsigned kText = 1u << unsigned(SymbolKind::Text);
constexpr unsigned kImage = 1u << unsigned(SymbolKind::Image);

// The symbol fields that belong to some kinds only; giving one to another
// kind is a mistake in the content (it would be silently lost).
struct KindField {
    std::string_view name;
    unsigned kinds;
};
constexpr KindField kKindFields[] = {
    {"class", kClip},  {"frames", kClip}, {"labels", kClip},  {"children", kClip | kButton},
    {"audio", kClip},  {"track", kClip},  {"shapes", kShape}, {"text", kText},
    {"image", kImage},
};

}  // namespace rt::packread

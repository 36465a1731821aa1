#include "content/PackLoader.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rt {
namespace {

namespace fs = std::filesystem;

// Where a fault lies: the part of the book ("symbol 'mcCon'", none at the top
// level) and the field path inside it ("children[3].to"). A chain of steps on
// the stack, made into text only when something fails, so that checking a
// valid book costs no string building.
struct Ctx {
    static constexpr size_t kNoIndex = size_t(-1);
    const Ctx* parent = nullptr;
    std::string_view part;     // the chain's root: "symbol", "sound", "image" or empty
    std::string_view name;     // the root: the id; a member step: the key
    size_t index = kNoIndex;   // an element step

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

[[noreturn]] void failText(const std::string& where, const std::string& field, const std::string& what) {
    std::string m = "book.json: ";
    if (!where.empty()) m += where + ": ";
    if (!field.empty()) m += field + ": ";
    throw PackError(m + what);
}

[[noreturn]] void fail(const Ctx& c, const std::string& what) { failText(c.where(), c.field(), what); }

std::string inQuotes(const std::string& s) { return "'" + s + "'"; }

std::string num(double d) {
    std::ostringstream o;
    o << d;
    return o.str();
}

std::string num(int i) { return std::to_string(i); }

template <class J> std::string describe(const J& v) {
    using T = nlohmann::json::value_t;
    switch (v.type()) {
        case T::string: return "a string";
        case T::boolean: return "a boolean";
        case T::number_integer:
        case T::number_unsigned:
        case T::number_float: return "the number " + v.dump();
        case T::null: return "null";
        case T::array: return "an array";
        case T::object: return "an object";
        default: return "a value of another type";
    }
}

// ---- typed reads: each names the field when the value has the wrong type ----

template <class J> const J* member(const J& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

template <class J> const J& need(const J& obj, const char* key, const Ctx& c) {
    const J* v = member(obj, key);
    if (!v) fail(c.at(key), "missing");
    return *v;
}

template <class J> const J& asObject(const J& v, const Ctx& c) {
    if (!v.is_object()) fail(c, "must be an object, got " + describe(v));
    return v;
}

template <class J> const J& asArray(const J& v, const Ctx& c) {
    if (!v.is_array()) fail(c, "must be an array, got " + describe(v));
    return v;
}

template <class J> int asInt(const J& v, const Ctx& c) {
    if (v.is_number_unsigned()) {
        auto u = v.template get<std::uint64_t>();
        if (u > std::uint64_t(INT_MAX)) fail(c, "the number " + v.dump() + " is too large");
        return int(u);
    }
    if (v.is_number_integer()) {
        auto i = v.template get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) fail(c, "the number " + v.dump() + " is too large");
        return int(i);
    }
    fail(c, "must be a whole number, got " + describe(v));
}

template <class J> double asNumber(const J& v, const Ctx& c) {
    if (!v.is_number()) fail(c, "must be a number, got " + describe(v));
    double d = v.template get<double>();
    if (!std::isfinite(d)) fail(c, "the number " + v.dump() + " is out of range");
    return d;
}

template <class J> const std::string& asString(const J& v, const Ctx& c) {
    if (!v.is_string()) fail(c, "must be a string, got " + describe(v));
    return v.template get_ref<const std::string&>();
}

template <class J> bool asBool(const J& v, const Ctx& c) {
    if (!v.is_boolean()) fail(c, "must be true or false, got " + describe(v));
    return v.template get<bool>();
}

template <class J> Color asColor(const J& v, const Ctx& c) {
    const std::string& s = asString(v, c);
    auto col = parseColor(s);
    if (!col) fail(c, inQuotes(s) + " is not a colour (#RRGGBB or #AARRGGBB)");
    return *col;
}

template <class J> int optInt(const J& o, const char* k, const Ctx& c, int def) {
    const J* v = member(o, k);
    return v ? asInt(*v, c.at(k)) : def;
}
template <class J> double optNumber(const J& o, const char* k, const Ctx& c, double def) {
    const J* v = member(o, k);
    return v ? asNumber(*v, c.at(k)) : def;
}
template <class J> std::string optString(const J& o, const char* k, const Ctx& c, const std::string& def) {
    const J* v = member(o, k);
    return v ? asString(*v, c.at(k)) : def;
}
template <class J> bool optBool(const J& o, const char* k, const Ctx& c, bool def) {
    const J* v = member(o, k);
    return v ? asBool(*v, c.at(k)) : def;
}
template <class J> Color optColor(const J& o, const char* k, const Ctx& c, Color def) {
    const J* v = member(o, k);
    return v ? asColor(*v, c.at(k)) : def;
}

// ---- value checks ----

void checkFrame(int f, int frames, const Ctx& c) {
    if (f < 1) fail(c, "frame " + num(f) + " is before the first frame 1");
    if (f > frames) fail(c, "frame " + num(f) + " is past the last frame " + num(frames));
}

void checkAbove0(double d, const Ctx& c) {
    if (!(d > 0)) fail(c, "must be above 0, got " + num(d));
}

void checkNotNegative(double d, const Ctx& c) {
    if (d < 0) fail(c, "must be 0 or more, got " + num(d));
}

void checkNotEmpty(const std::string& s, const Ctx& c) {
    if (s.empty()) fail(c, "must not be empty");
}

const char* kindName(SymbolKind k) {
    switch (k) {
        case SymbolKind::Clip: return "clip";
        case SymbolKind::Button: return "button";
        case SymbolKind::Shape: return "shape";
        case SymbolKind::Text: return "text";
        case SymbolKind::Image: return "image";
    }
    return "?";
}

unsigned bit(SymbolKind k) { return 1u << unsigned(k); }

constexpr unsigned kClip = 1u << unsigned(SymbolKind::Clip);
constexpr unsigned kButton = 1u << unsigned(SymbolKind::Button);
constexpr unsigned kShape = 1u << unsigned(SymbolKind::Shape);
constexpr unsigned kText = 1u << unsigned(SymbolKind::Text);
constexpr unsigned kImage = 1u << unsigned(SymbolKind::Image);

// The symbol fields that belong to some kinds only; giving one to another
// kind is a mistake in the content (it would be silently lost).
struct KindField {
    const char* name;
    unsigned kinds;
};
constexpr KindField kKindFields[] = {
    {"class", kClip},   {"frames", kClip}, {"labels", kClip},        {"children", kClip | kButton},
    {"audio", kClip},   {"track", kClip},  {"shapes", kShape},       {"text", kText},
    {"image", kImage},
};

// ---- the book ----

template <class J>
class BookReader {
public:
    BookReader(const J& j, const std::string& dir, bool checkFiles) : j_(j), checkFiles_(checkFiles) {
        pack_.dir = dir;
    }

    Pack read() {
        const Ctx top;
        if (!j_.is_object()) fail(top, "the book must be a JSON object, got " + describe(j_));

        int format = asInt(need(j_, "format", top), top.at("format"));
        if (format != 1) fail(top.at("format"), "version " + num(format) + " is not supported (this runtime reads version 1)");
        pack_.version = format;

        pack_.frameRate = optNumber(j_, "frameRate", top, pack_.frameRate);
        checkAbove0(pack_.frameRate, top.at("frameRate"));

        if (const J* st = member(j_, "stage")) {
            Ctx sc = top.at("stage");
            asObject(*st, sc);
            pack_.stageWidth = optInt(*st, "width", sc, pack_.stageWidth);
            pack_.stageHeight = optInt(*st, "height", sc, pack_.stageHeight);
            if (pack_.stageWidth <= 0) fail(sc.at("width"), "must be above 0, got " + num(pack_.stageWidth));
            if (pack_.stageHeight <= 0) fail(sc.at("height"), "must be above 0, got " + num(pack_.stageHeight));
        }

        if (const J* f = member(j_, "fonts")) readFonts(asObject(*f, top.at("fonts")));
        if (const J* s = member(j_, "sounds")) readSounds(asObject(*s, top.at("sounds")));
        if (const J* i = member(j_, "images")) readImages(asObject(*i, top.at("images")));

        const J& symbols = asObject(need(j_, "symbols", top), top.at("symbols"));
        if (symbols.empty()) fail(top.at("symbols"), "the book has no symbols");
        for (auto it = symbols.begin(); it != symbols.end(); ++it) {
            if (it.key().empty()) fail(top.at("symbols"), "a symbol id must not be empty");
            pack_.symbols[it.key()].id = it.key();
        }

        pack_.root = asString(need(j_, "root", top), top.at("root"));
        if (!pack_.symbols.count(pack_.root)) fail(top.at("root"), "unknown symbol " + inQuotes(pack_.root));

        for (auto it = symbols.begin(); it != symbols.end(); ++it) readSymbol(it.key(), it.value(), pack_.symbols[it.key()]);

        const SymbolDef& root = pack_.symbols[pack_.root];
        if (root.kind != SymbolKind::Clip)
            fail(top.at("root"), inQuotes(pack_.root) + " is a " + kindName(root.kind) + " symbol; the root must be a clip");

        checkCycles();
        return std::move(pack_);
    }

private:
    void checkFile(const std::string& file, const Ctx& c) {
        if (!checkFiles_) return;
        fs::path p(file);
        if (p.is_relative()) p = fs::path(pack_.dir) / p;
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) fail(c, inQuotes(file) + " not found (looked for " + p.string() + ")");
    }

    void readFonts(const J& fonts) {
        const Ctx top;
        const Ctx fontsCtx = top.at("fonts");
        for (auto it = fonts.begin(); it != fonts.end(); ++it) {
            const Ctx c = fontsCtx.at(it.key());
            const std::string& file = asString(it.value(), c);
            checkNotEmpty(file, c);
            checkFile(file, c);
            pack_.fonts[it.key()] = file;
        }
    }

    void readSounds(const J& sounds) {
        for (auto it = sounds.begin(); it != sounds.end(); ++it) {
            const Ctx c = Ctx::of("sound", it.key());
            const J& o = asObject(it.value(), c);
            SoundDef s;
            s.file = asString(need(o, "file", c), c.at("file"));
            checkNotEmpty(s.file, c.at("file"));
            s.duration = asNumber(need(o, "duration", c), c.at("duration"));
            checkNotNegative(s.duration, c.at("duration"));
            checkFile(s.file, c.at("file"));
            pack_.sounds[it.key()] = s;
        }
    }

    void readImages(const J& images) {
        for (auto it = images.begin(); it != images.end(); ++it) {
            const Ctx c = Ctx::of("image", it.key());
            const J& o = asObject(it.value(), c);
            ImageDef im;
            im.file = asString(need(o, "file", c), c.at("file"));
            checkNotEmpty(im.file, c.at("file"));
            im.width = asInt(need(o, "width", c), c.at("width"));
            im.height = asInt(need(o, "height", c), c.at("height"));
            if (im.width <= 0) fail(c.at("width"), "must be above 0, got " + num(im.width));
            if (im.height <= 0) fail(c.at("height"), "must be above 0, got " + num(im.height));
            checkFile(im.file, c.at("file"));
            pack_.images[it.key()] = im;
        }
    }

    void readSymbol(const std::string& id, const J& v, SymbolDef& s) {
        const Ctx c = Ctx::of("symbol", id);
        const J& o = asObject(v, c);

        const std::string& kind = asString(need(o, "kind", c), c.at("kind"));
        if (kind == "clip") s.kind = SymbolKind::Clip;
        else if (kind == "button") s.kind = SymbolKind::Button;
        else if (kind == "shape") s.kind = SymbolKind::Shape;
        else if (kind == "text") s.kind = SymbolKind::Text;
        else if (kind == "image") s.kind = SymbolKind::Image;
        else fail(c.at("kind"), "unknown kind " + inQuotes(kind) + " (clip, button, shape, text or image)");

        for (const KindField& f : kKindFields)
            if (member(o, f.name) && !(f.kinds & bit(s.kind)))
                fail(c.at(f.name), std::string("not used by a ") + kindName(s.kind) + " symbol");

        switch (s.kind) {
            case SymbolKind::Clip: readClip(o, c, s); break;
            case SymbolKind::Button:
                if (const J* ch = member(o, "children")) readChildren(*ch, c.at("children"), s);
                break;
            case SymbolKind::Shape:
                if (const J* sh = member(o, "shapes")) readShapes(*sh, c.at("shapes"), s);
                break;
            case SymbolKind::Text: readText(member(o, "text"), c.at("text"), s.text); break;
            case SymbolKind::Image:
                s.image = asString(need(o, "image", c), c.at("image"));
                if (!pack_.images.count(s.image)) fail(c.at("image"), inQuotes(s.image) + " is not a key of images");
                break;
        }

        if (const J* p = member(o, "props")) s.props = nlohmann::json(*p);
    }

    void readClip(const J& o, const Ctx& c, SymbolDef& s) {
        s.className = optString(o, "class", c, "");
        s.frames = optInt(o, "frames", c, 1);
        if (s.frames < 1) fail(c.at("frames"), "must be 1 or more, got " + num(s.frames));

        if (const J* l = member(o, "labels")) {
            const Ctx lc = c.at("labels");
            const J& labels = asObject(*l, lc);
            for (auto it = labels.begin(); it != labels.end(); ++it) {
                if (it.key().empty()) fail(lc, "a label name must not be empty");
                const Ctx fc = lc.at(it.key());
                int frame = asInt(it.value(), fc);
                checkFrame(frame, s.frames, fc);
                s.labels[it.key()] = frame;
                s.frameLabels.emplace(frame, it.key());  // keeps the first label on a frame
            }
        }

        if (const J* ch = member(o, "children")) readChildren(*ch, c.at("children"), s);

        if (const J* a = member(o, "audio")) {
            const Ctx ac = c.at("audio");
            const J& list = asArray(*a, ac);
            for (size_t i = 0; i < list.size(); ++i) {
                const Ctx ic = ac.idx(i);
                const J& e = asObject(list[i], ic);
                AudioSpan span;
                span.sound = asString(need(e, "sound", ic), ic.at("sound"));
                if (!pack_.sounds.count(span.sound)) fail(ic.at("sound"), "unknown sound " + inQuotes(span.sound));
                readSpan(e, ic, s.frames, span.from, span.to);
                s.audio.push_back(span);
            }
        }

        if (const J* t = member(o, "track")) s.track = readTrack(*t, c.at("track"), s.frames);
    }

    // from/to default to the whole timeline; both within it, from <= to.
    void readSpan(const J& o, const Ctx& c, int frames, int& from, int& to) {
        from = optInt(o, "from", c, 1);
        checkFrame(from, frames, c.at("from"));
        to = optInt(o, "to", c, frames);
        checkFrame(to, frames, c.at("to"));
        if (from > to) fail(c, "from " + num(from) + " is after to " + num(to));
    }

    void readChildren(const J& v, const Ctx& cc, SymbolDef& s) {
        const J& list = asArray(v, cc);
        s.children.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const Ctx pc = cc.idx(i);
            const J& o = asObject(list[i], pc);
            Placement p;
            p.symbol = asString(need(o, "symbol", pc), pc.at("symbol"));
            if (!pack_.symbols.count(p.symbol)) fail(pc.at("symbol"), "unknown symbol " + inQuotes(p.symbol));
            p.name = optString(o, "name", pc, "");
            readSpan(o, pc, s.frames, p.from, p.to);
            p.x = optNumber(o, "x", pc, p.x);
            p.y = optNumber(o, "y", pc, p.y);
            p.scaleX = optNumber(o, "scaleX", pc, p.scaleX);
            p.scaleY = optNumber(o, "scaleY", pc, p.scaleY);
            p.alpha = optNumber(o, "alpha", pc, p.alpha);
            if (p.alpha < 0 || p.alpha > 1) fail(pc.at("alpha"), "must be between 0 and 1, got " + num(p.alpha));
            p.visible = optBool(o, "visible", pc, p.visible);
            if (const J* m = member(o, "motion")) readMotion(*m, pc.at("motion"), p);
            s.children.push_back(std::move(p));
        }
    }

    void readMotion(const J& v, const Ctx& mc, Placement& p) {
        const J& keys = asArray(v, mc);
        for (size_t i = 0; i < keys.size(); ++i) {
            const Ctx kc = mc.idx(i);
            if (!keys[i].is_array() || keys[i].size() != 3) fail(kc, "must be [frame, x, y], got " + describe(keys[i]));
            MotionKey k;
            k.frame = asInt(keys[i][0], kc.idx(0));
            k.x = asNumber(keys[i][1], kc.idx(1));
            k.y = asNumber(keys[i][2], kc.idx(2));
            if (k.frame < p.from || k.frame > p.to)
                fail(kc, "frame " + num(k.frame) + " is outside the span " + num(p.from) + ".." + num(p.to));
            if (!p.motion.empty() && k.frame <= p.motion.back().frame)
                fail(kc, "frame " + num(k.frame) + " is not after the key before it (frame " + num(p.motion.back().frame) + ")");
            p.motion.push_back(k);
        }
    }

    static EndForm formOf(const std::string& s, const Ctx& c) {
        if (s == "stopAll") return EndForm::StopAllReplay;
        if (s == "plain") return EndForm::PlainReplay;
        if (s == "alphabet") return EndForm::AlphabetReplay;
        if (s == "gamePage") return EndForm::GamePageReplay;
        if (s == "stop") return EndForm::StopOnly;
        fail(c, "unknown form " + inQuotes(s) + " (stopAll, plain, alphabet, gamePage or stop)");
    }

    TrackRecord readTrack(const J& v, const Ctx& tc, int frames) {
        const J& o = asObject(v, tc);
        TrackRecord t;
        const std::string& kind = asString(need(o, "kind", tc), tc.at("kind"));
        if (kind == "recitation") t.kind = TrackKind::Recitation;
        else if (kind == "indicator") t.kind = TrackKind::Indicator;
        else fail(tc.at("kind"), "unknown track kind " + inQuotes(kind) + " (recitation or indicator)");

        const Ctx ec = tc.at("ends");
        const J& ends = asArray(need(o, "ends", tc), ec);
        for (size_t i = 0; i < ends.size(); ++i) {
            const Ctx ic = ec.idx(i);
            int e = asInt(ends[i], ic);
            if (e <= 1) fail(ic, "an end frame must be above 1, got " + num(e));
            checkFrame(e, frames, ic);
            if (!t.ends.empty() && e <= t.ends.back())
                fail(ic, "end frame " + num(e) + " is not above the end before it (" + num(t.ends.back()) + ")");
            t.ends.push_back(e);
        }

        const Ctx fc = tc.at("forms");
        const J& forms = need(o, "forms", tc);
        if (forms.is_string()) {
            t.forms.assign(t.ends.size(), formOf(forms.template get_ref<const std::string&>(), fc));
        } else if (forms.is_array()) {
            if (forms.size() != t.ends.size())
                fail(fc, num(int(forms.size())) + " forms for " + num(int(t.ends.size())) + " ends; give one per end or one string for all");
            for (size_t i = 0; i < forms.size(); ++i) t.forms.push_back(formOf(asString(forms[i], fc.idx(i)), fc.idx(i)));
        } else {
            fail(fc, "must be a form name or an array of them, got " + describe(forms));
        }

        t.frame1StopsAllSound = optBool(o, "frame1StopsAllSound", tc, false);

        if (const J* st = member(o, "stops")) {
            const Ctx sc = tc.at("stops");
            const J& stops = asArray(*st, sc);
            for (size_t i = 0; i < stops.size(); ++i) {
                int f = asInt(stops[i], sc.idx(i));
                checkFrame(f, frames, sc.idx(i));
                t.stops.push_back(f);
            }
        }
        return t;
    }

    void readShapes(const J& v, const Ctx& sc, SymbolDef& s) {
        const J& list = asArray(v, sc);
        for (size_t i = 0; i < list.size(); ++i) {
            const Ctx ic = sc.idx(i);
            const J& o = asObject(list[i], ic);
            ShapeItem it;
            const std::string& type = asString(need(o, "type", ic), ic.at("type"));
            if (type == "rect") it.type = ShapeItem::Type::Rect;
            else if (type == "ellipse") it.type = ShapeItem::Type::Ellipse;
            else if (type == "line") it.type = ShapeItem::Type::Line;
            else if (type == "polygon") it.type = ShapeItem::Type::Polygon;
            else fail(ic.at("type"), "unknown shape type " + inQuotes(type) + " (rect, ellipse, line or polygon)");
            it.x = optNumber(o, "x", ic, 0);
            it.y = optNumber(o, "y", ic, 0);
            it.w = optNumber(o, "w", ic, 0);
            checkNotNegative(it.w, ic.at("w"));
            it.h = optNumber(o, "h", ic, 0);
            checkNotNegative(it.h, ic.at("h"));
            it.radius = optNumber(o, "radius", ic, 0);
            checkNotNegative(it.radius, ic.at("radius"));
            it.fill = optColor(o, "fill", ic, 0);
            it.stroke = optColor(o, "stroke", ic, 0);
            it.strokeWidth = optNumber(o, "strokeWidth", ic, 0);
            checkNotNegative(it.strokeWidth, ic.at("strokeWidth"));
            if (const J* pts = member(o, "points")) {
                const Ctx pc = ic.at("points");
                const J& arr = asArray(*pts, pc);
                if (arr.size() % 2 != 0)
                    fail(pc, num(int(arr.size())) + " numbers; points come in x, y pairs");
                it.points.reserve(arr.size());
                for (size_t k = 0; k < arr.size(); ++k) it.points.push_back(asNumber(arr[k], pc.idx(k)));
            }
            s.shapes.push_back(std::move(it));
        }
    }

    void readText(const J* v, const Ctx& tc, TextDef& t) {
        if (v) {
            const J& o = asObject(*v, tc);
            t.text = optString(o, "text", tc, t.text);
            t.font = optString(o, "font", tc, t.font);
            t.size = optNumber(o, "size", tc, t.size);
            checkAbove0(t.size, tc.at("size"));
            t.color = optColor(o, "color", tc, t.color);
            std::string dir = optString(o, "direction", tc, "auto");
            if (dir == "auto") t.direction = TextDirection::Auto;
            else if (dir == "ltr") t.direction = TextDirection::LeftToRight;
            else if (dir == "rtl") t.direction = TextDirection::RightToLeft;
            else fail(tc.at("direction"), "unknown direction " + inQuotes(dir) + " (ltr, rtl or auto)");
            std::string align = optString(o, "align", tc, "left");
            if (align == "left") t.align = TextAlign::Left;
            else if (align == "center") t.align = TextAlign::Center;
            else if (align == "right") t.align = TextAlign::Right;
            else fail(tc.at("align"), "unknown alignment " + inQuotes(align) + " (left, center or right)");
            std::string valign = optString(o, "valign", tc, "top");
            if (valign == "top") t.valign = TextVAlign::Top;
            else if (valign == "middle") t.valign = TextVAlign::Middle;
            else fail(tc.at("valign"), "unknown vertical alignment " + inQuotes(valign) + " (top or middle)");
            t.width = optNumber(o, "width", tc, t.width);
            checkNotNegative(t.width, tc.at("width"));
            t.height = optNumber(o, "height", tc, t.height);
            checkNotNegative(t.height, tc.at("height"));
            t.input = optBool(o, "input", tc, t.input);
            t.restrict = optString(o, "restrict", tc, t.restrict);
            t.maxChars = optInt(o, "maxChars", tc, t.maxChars);
            if (t.maxChars < 0) fail(tc.at("maxChars"), "must be 0 or more, got " + num(t.maxChars));
        }
        if (!pack_.fonts.count(t.font)) fail(tc.at("font"), inQuotes(t.font) + " is not a key of fonts");
    }

    // A symbol that contains itself, directly or through others, would be
    // instantiated forever. Depth-first walk without recursion, so that a long
    // chain of nested symbols cannot exhaust the stack.
    void checkCycles() {
        enum class Mark : unsigned char { New, Open, Done };
        std::map<const SymbolDef*, Mark> mark;
        struct Step {
            const SymbolDef* sym;
            size_t next;
        };
        for (auto& [id, start] : pack_.symbols) {
            if (mark[&start] != Mark::New) continue;
            std::vector<Step> stack{{&start, 0}};
            mark[&start] = Mark::Open;
            while (!stack.empty()) {
                Step& top = stack.back();
                if (top.next == top.sym->children.size()) {
                    mark[top.sym] = Mark::Done;
                    stack.pop_back();
                    continue;
                }
                size_t index = top.next++;
                const SymbolDef* child = &pack_.symbols[top.sym->children[index].symbol];
                Mark& m = mark[child];
                if (m == Mark::Open) {
                    std::string path;
                    bool in = false;
                    for (const Step& s : stack) {
                        if (s.sym == child) in = true;
                        if (in) path += s.sym->id + " -> ";
                    }
                    path += child->id;
                    failText("symbol " + inQuotes(stack.back().sym->id), "children[" + std::to_string(index) + "].symbol",
                         "placing " + inQuotes(child->id) + " makes a cycle " + path + "; a symbol must not contain itself");
                }
                if (m == Mark::New) {
                    m = Mark::Open;
                    stack.push_back({child, 0});
                }
            }
        }
    }

    const J& j_;
    bool checkFiles_;
    Pack pack_;
};

template <class J> Pack parseAny(const J& j, const std::string& dir, bool checkFiles) {
    try {
        return BookReader<J>(j, dir, checkFiles).read();
    } catch (const nlohmann::json::exception& e) {
        // A safety net: every read above checks the type first.
        throw PackError(std::string("book.json: unexpected content: ") + e.what());
    }
}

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
    bool start_object(std::size_t) { return levels_.push_back({put(J::object()), nullptr, {}}), true; }
    bool start_array(std::size_t) { return levels_.push_back({put(J::array()), nullptr, {}}), true; }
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

private:
    static constexpr size_t kSmallObject = 16;  // below this, a linear search is cheapest

    struct Level {
        J* value;
        J* member;                                 // in an object: the member being read
        std::unordered_set<std::string> bigKeys;   // filled only for large objects
    };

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

    // The position in a level: the key last read in an object, the element
    // last begun in an array.
    std::string keyAt(size_t i) const {
        const J& v = *levels_[i].value;
        return v.is_object() ? v.get_ptr<const J::object_t*>()->back().first : std::string();
    }

    [[noreturn]] void duplicate(const std::string& key) const {
        const size_t depth = levels_.size();  // the object holding the key is levels_[depth - 1]
        auto join = [&](size_t from) {
            std::string f;
            for (size_t i = from; i + 1 < depth; ++i) {
                const J& v = *levels_[i].value;
                if (v.is_object()) f += (f.empty() ? "" : ".") + keyAt(i);
                else f += "[" + std::to_string(v.size() - 1) + "]";
            }
            return f;
        };
        const std::string what = "key " + inQuotes(key) + " is given twice";
        if (depth >= 2 && levels_[0].value->is_object()) {
            const std::string section = keyAt(0);
            const char* part = section == "symbols" ? "symbol" : section == "sounds" ? "sound"
                             : section == "images" ? "image" : section == "fonts" ? "font" : nullptr;
            if (part && depth == 2) failText("", section, std::string(part) + " " + inQuotes(key) + " is given twice");
            if (part && section != "fonts" && levels_[1].value->is_object()) {
                const std::string where = std::string(part) + " " + inQuotes(keyAt(1));
                if (section == "symbols" && depth == 4 && levels_[2].value->is_object() && keyAt(2) == "labels")
                    failText(where, join(2), "label " + inQuotes(key) + " is given twice");
                failText(where, join(2), what);
            }
        }
        failText("", join(0), what);
    }

    J& root_;
    std::vector<Level> levels_;
    std::string error_;
};

}  // namespace

std::optional<Color> parseColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    Color v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char ch = text[i];
        unsigned d;
        if (ch >= '0' && ch <= '9') d = unsigned(ch - '0');
        else if (ch >= 'a' && ch <= 'f') d = unsigned(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F') d = unsigned(ch - 'A' + 10);
        else return std::nullopt;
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
    nlohmann::ordered_json j;
    BookBuilder builder(j);
    if (!nlohmann::ordered_json::sax_parse(text, &builder)) {
        // parse errors, and numbers too large for a double
        std::string what = builder.error();
        if (what.rfind("[json.exception.", 0) == 0) {
            auto close = what.find("] ");
            if (close != std::string::npos) what.erase(0, close + 2);
        }
        throw PackError("book.json: not valid JSON: " + what);
    }
    return parsePack(j, dir, checkFiles);
}

Pack loadPack(const std::string& dir) {
    const fs::path file = fs::path(dir) / "book.json";
    std::error_code ec;
    std::ifstream in;
    if (fs::is_regular_file(file, ec)) in.open(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in.is_open() || in.bad()) throw PackError("book.json: cannot be read (" + file.string() + ")");
    return parsePackText(text.str(), dir, true);
}

}  // namespace rt

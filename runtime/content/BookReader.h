#pragma once
// Reading a book and checking every part of it, on a few threads when it is
// large; the fault reported is the first in the book's order.
#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "content/JsonRead.h"
#include "content/PackFiles.h"

namespace rt::packread {

namespace fs = std::filesystem;

// Reads a whole book and checks all of it, or, from a pack checked whole when
// it was made (see PackIndex.h), the top-level fields alone or one symbol.
template <class V> class BookReader {
public:
    // Whether a symbol of this id is in the book, for a reader that does not
    // read the whole book.
    using Known = std::function<bool(std::string_view)>;

    BookReader(V j, const std::string& dir, bool checkFiles) : j_(j), checkFiles_(checkFiles), folders_(dir) {
        pack_.dir = dir;
    }

    // The book's top-level fields, the files of its fonts and images checked,
    // and none of its symbols: `known` tells the ids that the book holds.
    // Sound files are not read here; a damaged one is reported when played.
    static Pack readHead(V j, const std::string& dir, Known known) {
        BookReader r(j, dir, true);
        r.known_ = std::move(known);
        return r.read();
    }

    // One symbol of a book whose fonts and images are in `keys`; `known` and
    // `knownSound` tell the ids of its symbols and the keys of its sounds.
    static void readOne(V v, const Pack& keys, Known known, Known knownSound, SymbolDef& out) {
        BookReader r(v, keys.dir, false);
        r.keys_ = &keys;
        r.known_ = std::move(known);
        r.knownSound_ = std::move(knownSound);
        Node node{&out};
        std::vector<Node*> kids;
        r.readSymbol(v, node, kids);
    }

    Pack read() {
        const Ctx top;
        if (j_.kind() != JKind::Object) fail(top, "the book must be a JSON object, got " + describe(j_));

        int format = asInt(need(j_, "format", top), top.at("format"));
        if (format != 1)
            fail(top.at("format"), "version " + num(format) + " is not supported (this runtime reads version 1)");
        pack_.version = format;

        pack_.frameRate = optNumber(j_, "frameRate", top, pack_.frameRate);
        checkBetween(pack_.frameRate, limits::kMinFrameRate, limits::kMaxFrameRate, top.at("frameRate"));

        if (auto st = member(j_, "stage")) {
            Ctx sc = top.at("stage");
            asObject(*st, sc);
            pack_.stageWidth = optInt(*st, "width", sc, pack_.stageWidth);
            pack_.stageHeight = optInt(*st, "height", sc, pack_.stageHeight);
            checkPixels(pack_.stageWidth, sc.at("width"));
            checkPixels(pack_.stageHeight, sc.at("height"));
        }

        if (auto f = member(j_, "fonts")) readFonts(asObject(*f, top.at("fonts")));
        // The sound files are checked beside the reading of the rest; a fault
        // found there is reported before any found later in the book.
        try {
            if (auto s = member(j_, "sounds")) readSounds(asObject(*s, top.at("sounds")));
            if (checkFiles_ && !known_) sounds_.start();
            if (known_) readRoot(top);
            else readTheRest(top);
        } catch (const PackError&) {
            finishSounds();
            throw;
        }
        finishSounds();
        return std::move(pack_);
    }

private:
    const Pack& keys() const { return keys_ ? *keys_ : pack_; }

    // The head of a book read symbol by symbol: its images, and a root that
    // the book holds and that is a clip.
    void readRoot(const Ctx& top) {
        if (auto i = member(j_, "images")) readImages(asObject(*i, top.at("images")));
        pack_.root = asString(need(j_, "root", top), top.at("root"));
        if (!known_(pack_.root)) fail(top.at("root"), "unknown symbol " + inQuotes(pack_.root));
    }

    void readTheRest(const Ctx& top) {
        if (auto i = member(j_, "images")) readImages(asObject(*i, top.at("images")));

        const V symbols = asObject(need(j_, "symbols", top), top.at("symbols"));
        if (symbols.size() == 0) fail(top.at("symbols"), "the book has no symbols");
        std::vector<std::pair<Node*, V>> order;
        order.reserve(symbols.size());
        ids_.reserve(countMembers(symbols));
        auto hint = pack_.symbols.end();
        bool sorted = true;  // whether the text lists the ids in the map's order
        symbols.members([&](std::string_view id, V v) {
            if (id.empty()) fail(top.at("symbols"), "a symbol id must not be empty");
            // Ids usually come in order: the hint makes each insertion constant time.
            // An id given twice would be read twice, by two readers at once: it
            // is refused here, though in a large book the walk for keys given
            // twice may yet report one written before it.
            auto [at, fresh] = ids_.add(id);
            if (!fresh) failText("", "symbols", "symbol " + inQuotes(std::string(id)) + " is given twice");
            if (!order.empty() && !(order.back().first->def->id < id)) sorted = false;
            hint = pack_.symbols.try_emplace(hint, std::string(id));
            hint->second.id = hint->first;
            at->def = &hint->second;
            order.emplace_back(at, v);
            ++hint;
        });

        pack_.root = asString(need(j_, "root", top), top.at("root"));
        if (!isSymbol(pack_.root)) fail(top.at("root"), "unknown symbol " + inQuotes(pack_.root));

        readSymbols(order);

        const SymbolDef& root = *ids_.find(pack_.root)->def;
        if (root.kind != SymbolKind::Clip)
            fail(top.at("root"),
                 inQuotes(pack_.root) + " is a " + kindName(root.kind) + " symbol; the root must be a clip");

        std::vector<Node*> byId;
        byId.reserve(order.size());
        if (sorted) {
            for (auto& [node, v] : order) byId.push_back(node);
        } else {
            for (auto& [id, def] : pack_.symbols) byId.push_back(ids_.find(id));
        }
        checkCycles(byId);
    }

    void finishSounds() {
        if (auto bad = sounds_.finish()) {
            const auto& [key, file] = soundFiles_[bad->first];
            const Ctx c = Ctx::of("sound", key);
            soundFault(*file, bad->second, c.at("file"));
        }
    }

    fs::path inPack(const std::string& file) const {
        fs::path p(file);
        if (p.is_relative()) p = fs::path(pack_.dir) / p;
        return p;
    }

    [[noreturn]] void notFound(const std::string& file, const Ctx& c) const {
        fail(c, inQuotes(file) + " not found (looked for " + inPack(file).string() + ")");
    }

    // A regular file of a size the runtime can read (stat alone: nothing is
    // opened, so nothing can block).
    void checkFile(const std::string& file, const Ctx& c) {
        if (!checkFiles_) return;
        struct stat st {};
        if (::stat(inPack(file).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) notFound(file, c);
        if (std::uint64_t(st.st_size) > limits::kMaxFileBytes) tooLarge(file, c);
    }

    [[noreturn]] void tooLarge(const std::string& file, const Ctx& c) const {
        fail(c, inQuotes(file) + " is larger than " + mib(limits::kMaxFileBytes) + " (" + inPack(file).string() + ")");
    }

    // A sound's file must exist and begin as a sound the mixer decodes: a
    // sound that cannot play would leave its page silent. Queued here,
    // checked by sounds_.
    void checkSound(std::string_view key, const std::string& file) {
        if (!checkFiles_ || known_) return;
        std::string name;
        const int dir = folders_.of(file, name);
        sounds_.add(dir, dir >= 0 ? 0 : errno, std::move(name));
        soundFiles_.emplace_back(key, &file);
    }

    [[noreturn]] void soundFault(const std::string& file, SoundFile fault, const Ctx& c) const {
        if (fault == SoundFile::Missing) notFound(file, c);
        if (fault == SoundFile::Unreadable) fail(c, inQuotes(file) + " cannot be read (" + inPack(file).string() + ")");
        if (fault == SoundFile::TooLarge) tooLarge(file, c);
        fail(c, inQuotes(file) + " is not a WAV, Ogg Vorbis or Ogg Opus sound (" + inPack(file).string() + ")");
    }

    void readFonts(V fonts) {
        const Ctx top;
        const Ctx fontsCtx = top.at("fonts");
        fonts.members([&](std::string_view key, V v) {
            const Ctx c = fontsCtx.at(key);
            std::string file(asString(v, c));
            checkNotEmpty(file, c);
            checkFile(file, c);
            pack_.fonts[std::string(key)] = std::move(file);
        });
    }

public:
    // One sound of the book.
    static SoundDef readSound(V v, std::string_view key) {
        const Ctx c = Ctx::of("sound", key);
        const V o = asObject(v, c);
        SoundDef s;
        s.file = asString(need(o, "file", c), c.at("file"));
        checkNotEmpty(s.file, c.at("file"));
        s.duration = asNumber(need(o, "duration", c), c.at("duration"));
        checkNotNegative(s.duration, c.at("duration"));
        checkAtMost(s.duration, limits::kMaxSoundSeconds, c.at("duration"));
        return s;
    }

private:
    void readSounds(V sounds) {
        auto hint = pack_.sounds.end();
        sounds.members([&](std::string_view key, V v) {
            hint = pack_.sounds.insert_or_assign(hint, std::string(key), readSound(v, key));
            checkSound(key, hint->second.file);
            ++hint;
        });
    }

    void readImages(V images) {
        images.members([&](std::string_view key, V v) {
            const Ctx c = Ctx::of("image", key);
            const V o = asObject(v, c);
            ImageDef im;
            im.file = asString(need(o, "file", c), c.at("file"));
            checkNotEmpty(im.file, c.at("file"));
            im.width = asInt(need(o, "width", c), c.at("width"));
            im.height = asInt(need(o, "height", c), c.at("height"));
            checkPixels(im.width, c.at("width"));
            checkPixels(im.height, c.at("height"));
            checkFile(im.file, c.at("file"));
            pack_.images[std::string(key)] = std::move(im);
        });
    }

    enum class Mark : unsigned char { New, Open, Done };
    struct Node {
        SymbolDef* def = nullptr;
        Mark mark = Mark::New;  // for the walk that looks for cycles
        // its children's nodes: (*kids)[firstKid, firstKid + def->children.size())
        const std::vector<Node*>* kids = nullptr;
        size_t firstKid = 0;
    };

    bool isSymbol(const std::string& id) const { return ids_.find(id) != nullptr; }

    // The number of members of an object (a large object may not say).
    static size_t countMembers(const V& o) {
        size_t n = o.size();
        if (n >= 0xFFFFFF) {
            n = 0;
            o.members([&](std::string_view, V) { ++n; });
        }
        return n;
    }

    // Every symbol's node by its id (the document's own text of it): the
    // nodes in the book's order, found through an open-addressed table of
    // their indices. Cheaper to fill and to search than a node-based map, and
    // searched by several readers at once once filled.
    class Ids {
    public:
        // Room for n ids; no more may be added.
        void reserve(size_t n) {
            nodes_.reserve(n);
            size_t slots = 16;
            while (slots < 2 * n) slots *= 2;
            slots_.assign(slots, kEmpty);
        }
        // The node of `id`, and whether it was added now.
        std::pair<Node*, bool> add(std::string_view id) {
            std::uint32_t& slot = slots_[probe(id)];
            if (slot != kEmpty) return {&nodes_[slot].second, false};
            if (nodes_.size() == nodes_.capacity()) throw std::length_error("more symbols than counted");
            slot = std::uint32_t(nodes_.size());
            nodes_.emplace_back(id, Node{});
            return {&nodes_.back().second, true};
        }
        Node* find(std::string_view id) const {
            const std::uint32_t slot = slots_[probe(id)];
            return slot == kEmpty ? nullptr : const_cast<Node*>(&nodes_[slot].second);
        }

    private:
        static constexpr std::uint32_t kEmpty = std::uint32_t(-1);
        // The slot that holds id, or the empty one where it would go.
        size_t probe(std::string_view id) const {
            const size_t mask = slots_.size() - 1;
            for (size_t i = std::hash<std::string_view>()(id) & mask;; i = (i + 1) & mask) {
                const std::uint32_t slot = slots_[i];
                if (slot == kEmpty || nodes_[slot].first == id) return i;
            }
        }
        std::vector<std::pair<std::string_view, Node>> nodes_;  // never moved once reserved
        std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(16, kEmpty);
    };

    // Symbols are read on a few threads at once when there are many, each
    // thread a run of them in the book's order. The fault reported is the
    // first in that order, as when they are read one by one.
    void readSymbols(const std::vector<std::pair<Node*, V>>& order) {
        struct Run {
            size_t from, to;
            std::exception_ptr fault;
        };
        const size_t n = order.size();
        const size_t cores = std::max(1u, std::thread::hardware_concurrency());
        const size_t parts = std::max<size_t>(1, std::min({kMaxReaders, cores, n / kSymbolsPerReader}));
        std::vector<Run> runs(parts);
        for (size_t k = 0; k < parts; ++k) runs[k] = {n * k / parts, n * (k + 1) / parts, nullptr};
        kidRuns_.assign(parts, {});             // one buffer per run, never resized while they are read
        std::atomic<size_t> firstFault{parts};  // the lowest run known to fail
        auto read = [&](size_t k) {
            Run& r = runs[k];
            try {
                for (size_t i = r.from; i < r.to && firstFault.load(std::memory_order_relaxed) > k; ++i)
                    readSymbol(order[i].second, *order[i].first, kidRuns_[k]);
            } catch (...) {
                r.fault = std::current_exception();
                for (size_t f = firstFault.load(); f > k && !firstFault.compare_exchange_weak(f, k);) {
                }
            }
        };
        std::vector<std::thread> readers;
        size_t k = 1;
        try {
            for (; k < parts; ++k) readers.emplace_back(read, k);
        } catch (const std::system_error&) {
            // fewer threads to be had: this one reads the rest
        }
        read(0);
        for (size_t rest = k; rest < parts; ++rest) read(rest);
        for (std::thread& t : readers) t.join();
        for (Run& r : runs)
            if (r.fault) std::rethrow_exception(r.fault);
    }

    void readSymbol(V v, Node& node, std::vector<Node*>& kids) {
        SymbolDef& s = *node.def;
        const Ctx c = Ctx::of("symbol", s.id);
        const V o = asObject(v, c);

        std::string_view kind = asString(need(o, "kind", c), c.at("kind"));
        if (kind == "clip") s.kind = SymbolKind::Clip;
        else if (kind == "button") s.kind = SymbolKind::Button;
        else if (kind == "shape") s.kind = SymbolKind::Shape;
        else if (kind == "text") s.kind = SymbolKind::Text;
        else if (kind == "image") s.kind = SymbolKind::Image;
        else
            fail(c.at("kind"), "unknown kind " + inQuotes(std::string(kind)) + " (clip, button, shape, text or image)");

        for (const KindField& f : kKindFields)
            if (!(f.kinds & bit(s.kind)) && member(o, f.name))
                fail(c.at(f.name), std::string("not used by a ") + kindName(s.kind) + " symbol");

        switch (s.kind) {
        case SymbolKind::Clip: readClip(o, c, node, kids); break;
        case SymbolKind::Button:
            if (auto ch = member(o, "children")) readChildren(*ch, c.at("children"), node, kids);
            break;
        case SymbolKind::Shape:
            if (auto sh = member(o, "shapes")) readShapes(*sh, c.at("shapes"), s);
            break;
        case SymbolKind::Text: readText(member(o, "text"), c.at("text"), s.text); break;
        case SymbolKind::Image:
            s.image = asString(need(o, "image", c), c.at("image"));
            if (!keys().images.count(s.image)) fail(c.at("image"), inQuotes(s.image) + " is not a key of images");
            break;
        }

        if (auto p = member(o, "props")) s.props = p->toJson();
    }

    void readClip(V o, const Ctx& c, Node& node, std::vector<Node*>& kids) {
        SymbolDef& s = *node.def;
        s.className = optString(o, "class", c, "");
        s.frames = optInt(o, "frames", c, 1);
        if (s.frames < 1) fail(c.at("frames"), "must be 1 or more, got " + num(s.frames));
        checkAtMost(s.frames, limits::kMaxFrames, c.at("frames"));

        if (auto l = member(o, "labels")) {
            const Ctx lc = c.at("labels");
            asObject(*l, lc).members([&](std::string_view key, V v) {
                if (key.empty()) fail(lc, "a label name must not be empty");
                const Ctx fc = lc.at(key);
                int frame = asInt(v, fc);
                checkFrame(frame, s.frames, fc);
                auto label = s.labels.insert_or_assign(std::string(key), frame).first;
                s.frameLabels.emplace(frame, label->first);  // keeps the first label on a frame
            });
        }

        if (auto ch = member(o, "children")) readChildren(*ch, c.at("children"), node, kids);

        if (auto a = member(o, "audio")) {
            const Ctx ac = c.at("audio");
            asArray(*a, ac).elements([&](size_t i, V v) {
                const Ctx ic = ac.idx(i);
                const V e = asObject(v, ic);
                AudioSpan span;
                span.sound = asString(need(e, "sound", ic), ic.at("sound"));
                if (knownSound_ ? !knownSound_(span.sound) : !keys().sounds.count(span.sound))
                    fail(ic.at("sound"), "unknown sound " + inQuotes(span.sound));
                readSpan(e, ic, s.frames, span.from, span.to);
                s.audio.push_back(std::move(span));
            });
        }

        if (auto t = member(o, "track")) s.track = readTrack(*t, c.at("track"), s.frames);
    }

    // from/to default to the whole timeline; both within it, from <= to.
    void readSpan(V o, const Ctx& c, int frames, int& from, int& to) {
        from = optInt(o, "from", c, 1);
        checkFrame(from, frames, c.at("from"));
        to = optInt(o, "to", c, frames);
        checkFrame(to, frames, c.at("to"));
        if (from > to) fail(c, "from " + num(from) + " is after to " + num(to));
    }

    void readChildren(V v, const Ctx& cc, Node& node, std::vector<Node*>& kids) {
        SymbolDef& s = *node.def;
        const V list = asArray(v, cc);
        s.children.reserve(list.size());
        node.kids = &kids;
        node.firstKid = kids.size();
        list.elements([&](size_t i, V item) {
            const Ctx pc = cc.idx(i);
            const V o = asObject(item, pc);
            Placement p;
            p.symbol = asString(need(o, "symbol", pc), pc.at("symbol"));
            if (known_) {
                if (!known_(p.symbol)) fail(pc.at("symbol"), "unknown symbol " + inQuotes(p.symbol));
            } else {
                Node* kid = ids_.find(p.symbol);
                if (!kid) fail(pc.at("symbol"), "unknown symbol " + inQuotes(p.symbol));
                kids.push_back(kid);
            }
            p.name = optString(o, "name", pc, "");
            readSpan(o, pc, s.frames, p.from, p.to);
            p.x = checkLength(optNumber(o, "x", pc, p.x), pc.at("x"));
            p.y = checkLength(optNumber(o, "y", pc, p.y), pc.at("y"));
            p.scaleX = optNumber(o, "scaleX", pc, p.scaleX);
            checkBetween(p.scaleX, -limits::kMaxScale, limits::kMaxScale, pc.at("scaleX"));
            p.scaleY = optNumber(o, "scaleY", pc, p.scaleY);
            checkBetween(p.scaleY, -limits::kMaxScale, limits::kMaxScale, pc.at("scaleY"));
            p.alpha = optNumber(o, "alpha", pc, p.alpha);
            if (p.alpha < 0 || p.alpha > 1) fail(pc.at("alpha"), "must be between 0 and 1, got " + num(p.alpha));
            p.visible = optBool(o, "visible", pc, p.visible);
            if (auto m = member(o, "motion")) readMotion(*m, pc.at("motion"), p);
            s.children.push_back(std::move(p));
        });
    }

    void readMotion(V v, const Ctx& mc, Placement& p) {
        asArray(v, mc).elements([&](size_t i, V key) {
            const Ctx kc = mc.idx(i);
            if (key.kind() != JKind::Array || key.size() != 3) fail(kc, "must be [frame, x, y], got " + describe(key));
            MotionKey k;
            key.elements([&](size_t n, V x) {
                if (n == 0) k.frame = asInt(x, kc.idx(0));
                else if (n == 1) k.x = checkLength(asNumber(x, kc.idx(1)), kc.idx(1));
                else k.y = checkLength(asNumber(x, kc.idx(2)), kc.idx(2));
            });
            if (k.frame < p.from || k.frame > p.to)
                fail(kc, "frame " + num(k.frame) + " is outside the span " + num(p.from) + ".." + num(p.to));
            if (!p.motion.empty() && k.frame <= p.motion.back().frame)
                fail(kc, "frame " + num(k.frame) + " is not after the key before it (frame " +
                             num(p.motion.back().frame) + ")");
            p.motion.push_back(k);
        });
    }

    static EndForm formOf(std::string_view s, const Ctx& c) {
        if (s == "stopAll") return EndForm::StopAllReplay;
        if (s == "plain") return EndForm::PlainReplay;
        if (s == "alphabet") return EndForm::AlphabetReplay;
        if (s == "gamePage") return EndForm::GamePageReplay;
        if (s == "stop") return EndForm::StopOnly;
        fail(c, "unknown form " + inQuotes(std::string(s)) + " (stopAll, plain, alphabet, gamePage or stop)");
    }

    TrackRecord readTrack(V v, const Ctx& tc, int frames) {
        const V o = asObject(v, tc);
        TrackRecord t;
        std::string_view kind = asString(need(o, "kind", tc), tc.at("kind"));
        if (kind == "recitation") t.kind = TrackKind::Recitation;
        else if (kind == "indicator") t.kind = TrackKind::Indicator;
        else fail(tc.at("kind"), "unknown track kind " + inQuotes(std::string(kind)) + " (recitation or indicator)");

        const Ctx ec = tc.at("ends");
        asArray(need(o, "ends", tc), ec).elements([&](size_t i, V x) {
            const Ctx ic = ec.idx(i);
            int e = asInt(x, ic);
            if (e <= 1) fail(ic, "an end frame must be above 1, got " + num(e));
            checkFrame(e, frames, ic);
            if (!t.ends.empty() && e <= t.ends.back())
                fail(ic, "end frame " + num(e) + " is not above the end before it (" + num(t.ends.back()) + ")");
            t.ends.push_back(e);
        });

        const Ctx fc = tc.at("forms");
        const V forms = need(o, "forms", tc);
        if (forms.kind() == JKind::String) {
            t.forms.assign(t.ends.size(), formOf(forms.str(), fc));
        } else if (forms.kind() == JKind::Array) {
            if (forms.size() != t.ends.size())
                fail(fc, num(int(forms.size())) + " forms for " + num(int(t.ends.size())) +
                             " ends; give one per end or one string for all");
            forms.elements([&](size_t i, V x) { t.forms.push_back(formOf(asString(x, fc.idx(i)), fc.idx(i))); });
        } else {
            fail(fc, "must be a form name or an array of them, got " + describe(forms));
        }

        t.frame1StopsAllSound = optBool(o, "frame1StopsAllSound", tc, false);

        if (auto st = member(o, "stops")) {
            const Ctx sc = tc.at("stops");
            asArray(*st, sc).elements([&](size_t i, V x) {
                int f = asInt(x, sc.idx(i));
                checkFrame(f, frames, sc.idx(i));
                t.stops.push_back(f);
            });
        }
        return t;
    }

    void readShapes(V v, const Ctx& sc, SymbolDef& s) {
        const V list = asArray(v, sc);
        s.shapes.reserve(list.size());
        list.elements([&](size_t i, V item) {
            const Ctx ic = sc.idx(i);
            const V o = asObject(item, ic);
            ShapeItem it;
            std::string_view type = asString(need(o, "type", ic), ic.at("type"));
            if (type == "rect") it.type = ShapeItem::Type::Rect;
            else if (type == "ellipse") it.type = ShapeItem::Type::Ellipse;
            else if (type == "line") it.type = ShapeItem::Type::Line;
            else if (type == "polygon") it.type = ShapeItem::Type::Polygon;
            else
                fail(ic.at("type"),
                     "unknown shape type " + inQuotes(std::string(type)) + " (rect, ellipse, line or polygon)");
            it.x = checkLength(optNumber(o, "x", ic, 0), ic.at("x"));
            it.y = checkLength(optNumber(o, "y", ic, 0), ic.at("y"));
            it.w = optNumber(o, "w", ic, 0);
            checkSize(it.w, ic.at("w"));
            it.h = optNumber(o, "h", ic, 0);
            checkSize(it.h, ic.at("h"));
            it.radius = optNumber(o, "radius", ic, 0);
            checkSize(it.radius, ic.at("radius"));
            it.fill = optColor(o, "fill", ic, 0);
            it.stroke = optColor(o, "stroke", ic, 0);
            it.strokeWidth = optNumber(o, "strokeWidth", ic, 0);
            checkSize(it.strokeWidth, ic.at("strokeWidth"));
            if (auto pts = member(o, "points")) {
                const Ctx pc = ic.at("points");
                const V arr = asArray(*pts, pc);
                const size_t n = arr.size();
                if (n % 2 != 0) fail(pc, num(int(n)) + " numbers; points come in x, y pairs");
                it.points.reserve(n);
                arr.elements(
                    [&](size_t k, V x) { it.points.push_back(checkLength(asNumber(x, pc.idx(k)), pc.idx(k))); });
            }
            s.shapes.push_back(std::move(it));
        });
    }

    void readText(std::optional<V> v, const Ctx& tc, TextDef& t) {
        if (v) {
            const V o = asObject(*v, tc);
            t.text = optString(o, "text", tc, t.text);
            t.font = optString(o, "font", tc, t.font);
            t.size = optNumber(o, "size", tc, t.size);
            checkAbove0(t.size, tc.at("size"));
            checkAtMost(t.size, limits::kMaxTextSize, tc.at("size"));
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
            checkSize(t.width, tc.at("width"));
            t.height = optNumber(o, "height", tc, t.height);
            checkSize(t.height, tc.at("height"));
            t.input = optBool(o, "input", tc, t.input);
            t.restrict = optString(o, "restrict", tc, t.restrict);
            t.maxChars = optInt(o, "maxChars", tc, t.maxChars);
            if (t.maxChars < 0) fail(tc.at("maxChars"), "must be 0 or more, got " + num(t.maxChars));
            checkAtMost(t.maxChars, limits::kMaxChars, tc.at("maxChars"));
        }
        if (!keys().fonts.count(t.font)) fail(tc.at("font"), inQuotes(t.font) + " is not a key of fonts");
    }

    // A symbol that contains itself, directly or through others, would be
    // instantiated forever. Depth-first walk without recursion, so that a long
    // chain of nested symbols cannot exhaust the stack.
    void checkCycles(const std::vector<Node*>& byId) {
        struct Step {
            Node* node;
            size_t next;
        };
        std::vector<Step> stack;
        for (Node* start : byId) {
            if (start->mark != Mark::New) continue;
            stack.push_back({start, 0});
            start->mark = Mark::Open;
            while (!stack.empty()) {
                Step& top = stack.back();
                const SymbolDef& sym = *top.node->def;
                if (top.next == sym.children.size()) {
                    top.node->mark = Mark::Done;
                    stack.pop_back();
                    continue;
                }
                size_t index = top.next++;
                Node* child = (*top.node->kids)[top.node->firstKid + index];
                if (child->mark == Mark::Open) {
                    std::string path;
                    bool in = false;
                    for (const Step& s : stack) {
                        if (s.node == child) in = true;
                        if (in) path += s.node->def->id + " -> ";
                    }
                    path += child->def->id;
                    failText("symbol " + inQuotes(sym.id), "children[" + std::to_string(index) + "].symbol",
                             "placing " + inQuotes(child->def->id) + " makes a cycle " + path +
                                 "; a symbol must not contain itself");
                }
                if (child->mark == Mark::New) {
                    child->mark = Mark::Open;
                    stack.push_back({child, 0});
                }
            }
        }
    }

    V j_;
    bool checkFiles_;
    Folders folders_;
    Pack pack_;
    const Pack* keys_ = nullptr;  // where fonts, sounds and images are looked up; else pack_
    Known known_;                 // set when the book is not read whole
    Known knownSound_;            // set when a symbol is read alone
    static constexpr size_t kMaxReaders = 4, kSymbolsPerReader = 512;

    // Every symbol by its id (the document's own text of it), and the nodes
    // of every symbol's children, each symbol's in one run of a buffer.
    Ids ids_;
    std::vector<std::vector<Node*>> kidRuns_;
    // The sound files in the book's order, with their sounds' keys; checked
    // by sounds_, declared last so that its workers end first.
    std::vector<std::pair<std::string_view, const std::string*>> soundFiles_;
    SoundChecks sounds_;
};

}  // namespace rt::packread

// Every text of the built book, shaped at its size by the program's own text
// engine, keeps its ink where the reader expects it: inside its own box (with
// the box's vertical alignment) and inside the face of the button or the plate
// it stands on, as far from the plate's border as the border is wide. A fault
// names the text symbol and the way down to it from the root. Skipped when the
// pack has not been built.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/PackLoader.h"
#include "sdl/TextEngine.h"

using namespace rt;

namespace {

namespace fs = std::filesystem;

struct Box {
    double l = 0, t = 0, r = 0, b = 0;
    double area() const { return (r - l) * (b - t); }
    bool contains(double x, double y) const { return l <= x && x <= r && t <= y && y <= b; }
};

// Maps a symbol's own units to the stage.
struct Xf {
    double tx = 0, ty = 0, sx = 1, sy = 1;
    Xf then(const Placement& p) const { return {tx + sx * p.x, ty + sy * p.y, sx * p.scaleX, sy * p.scaleY}; }
    Box map(const Box& b) const {
        double x0 = tx + sx * b.l, x1 = tx + sx * b.r, y0 = ty + sy * b.t, y1 = ty + sy * b.b;
        return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    }
};

// A filled shape a text stands on: a button's face, a band, a pill.
struct Plate {
    Box box;  // inside its stroke, less a margin as wide as the stroke
    std::string symbol;
};

// Where a text's pixels fall, in the units of its own box.
struct Ink {
    bool any = false;
    Box box;
};

// The first and one past the last row holding ink (alpha above `alpha`).
std::pair<int, int> inkRows(SDL_Surface* s, unsigned alpha = 0) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    int top = -1, bottom = -1;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if ((reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch)[x] >> 24) >
                alpha) {
                if (top < 0) top = y;
                bottom = y + 1;
            }
    SDL_FreeSurface(argb);
    return {top, bottom};
}

// Pixels fainter than this are the edge of antialiasing, not ink the eye sees.
constexpr unsigned kInkAlpha = 0x30;
// How far ink may pass an edge (in stage units) before it counts: rounding of
// the placement, not a fault.
constexpr double kSlack = 0.75;

std::string shortText(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\n' ? ' ' : c;
    return out.size() > 60 ? out.substr(0, 60) + "..." : out;
}

class InkAudit {
public:
    explicit InkAudit(const Pack& pack) : pack_(pack), engine_(nullptr, pack) {}

    // Walks the display tree from the root, then every symbol holding texts that
    // the root does not reach (clips the code creates, such as the credits overlay).
    void run() {
        for (auto& [id, s] : pack_.symbols) hasText(id);
        visit(*pack_.symbol(pack_.root), Xf{}, {}, pack_.root);
        for (auto& [id, s] : pack_.symbols)
            if (!reached_.count(id) && hasText(id) && !isInsideAnother(id)) visit(s, Xf{}, {}, id);
    }

    const std::vector<std::string>& findings() const { return findings_; }
    size_t textsChecked() const { return inks_.size(); }

private:
    bool hasText(const std::string& id) {
        auto it = hasText_.find(id);
        if (it != hasText_.end()) return it->second;
        hasText_[id] = false;  // no symbol contains itself (the loader refuses cycles)
        const SymbolDef& s = *pack_.symbol(id);
        bool any = s.kind == SymbolKind::Text && !s.text.text.empty();
        for (auto& p : s.children) any = hasText(p.symbol) || any;
        return hasText_[id] = any;
    }

    bool isInsideAnother(const std::string& id) {
        if (parents_.empty())
            for (auto& [pid, s] : pack_.symbols)
                for (auto& p : s.children) parents_.insert(p.symbol);
        return parents_.count(id) > 0;
    }

    const Ink& inkOf(const SymbolDef& t) {
        auto it = inks_.find(t.id);
        if (it != inks_.end()) return it->second;
        Ink ink;
        double tw = 0, th = 0;
        SDL_Surface* s = engine_.renderSurface(t.text, tw, th);
        if (s) {
            SDL_LockSurface(s);
            int any0 = -1, any1 = -1;  // rows with any coverage: what the renderer centres
            int l = s->w, r = -1, top = s->h, bottom = -1;
            for (int y = 0; y < s->h; ++y) {
                auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x) {
                    unsigned a = row[x] >> 24;
                    if (a) {
                        if (any0 < 0) any0 = y;
                        any1 = y;
                    }
                    if (a < kInkAlpha) continue;
                    l = std::min(l, x);
                    r = std::max(r, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            SDL_UnlockSurface(s);
            if (r >= 0) {
                double dy = 0;
                const TextDef& d = t.text;
                if (d.valign == TextVAlign::Middle && d.height > 0 && any0 >= 0)
                    dy = (d.height - (any1 + 1 - any0)) / 2 - any0;
                ink.any = true;
                ink.box = {double(l), top + dy, double(r + 1), bottom + 1 + dy};
            }
            SDL_FreeSurface(s);
        }
        return inks_.emplace(t.id, ink).first->second;
    }

    // Plates among the placements of `s` that stand on `frame` span [from, to]
    // below child index `upTo`.
    void platesBelow(const SymbolDef& s, size_t upTo, const Placement& at, const Xf& xf, std::vector<Plate>& out) {
        for (size_t i = 0; i < upTo; ++i) {
            const Placement& p = s.children[i];
            if (p.to < at.from || at.to < p.from || !p.visible) continue;
            const SymbolDef& c = *pack_.symbol(p.symbol);
            if (c.kind != SymbolKind::Shape) continue;
            Xf cx = xf.then(p);
            for (auto& it : c.shapes) {
                if (it.type != ShapeItem::Type::Rect && it.type != ShapeItem::Type::Ellipse) continue;
                bool filled = (it.fill >> 24) >= 0x80;
                bool stroked = (it.stroke >> 24) && it.strokeWidth > 0;
                if (!filled && !stroked) continue;
                // Inside the stroke, and as far again from it as the stroke is wide:
                // ink nearer than that runs into the border.
                double in = stroked ? it.strokeWidth * 1.5 : 0;
                Box b{it.x + in, it.y + in, it.x + it.w - in, it.y + it.h - in};
                if (b.r <= b.l || b.b <= b.t) continue;
                out.push_back({cx.map(b), c.id});
            }
        }
    }

    void visit(const SymbolDef& s, const Xf& xf, const std::vector<Plate>& plates, const std::string& path) {
        reached_.insert(s.id);
        for (size_t i = 0; i < s.children.size(); ++i) {
            const Placement& p = s.children[i];
            if (!hasText(p.symbol)) continue;
            const SymbolDef& c = *pack_.symbol(p.symbol);
            std::vector<Plate> here = plates;
            platesBelow(s, i, p, xf, here);
            std::string where = path + " > " + (p.name.empty() ? c.id : p.name);
            if (s.frames > 1) where += "@" + std::to_string(p.from);
            if (c.kind == SymbolKind::Text) check(c, xf.then(p), here, where);
            else visit(c, xf.then(p), here, where);
        }
    }

    void report(const SymbolDef& t, const std::string& where, const std::string& what) {
        std::ostringstream o;
        o << "text '" << t.id << "' (\"" << shortText(t.text.text) << "\") at " << where << ": " << what;
        std::string line = o.str();
        if (seen_.insert(t.id + "|" + what).second) findings_.push_back(line);
    }

    static std::string past(const Box& ink, const Box& box) {
        std::ostringstream o;
        o.precision(3);
        const char* sep = "";
        auto side = [&](const char* name, double by) {
            if (by > kSlack) {
                o << sep << name << " by " << by;
                sep = ", ";
            }
        };
        side("top", box.t - ink.t);
        side("bottom", ink.b - box.b);
        side("left", box.l - ink.l);
        side("right", ink.r - box.r);
        return o.str();
    }

    void check(const SymbolDef& t, const Xf& xf, const std::vector<Plate>& plates, const std::string& where) {
        const Ink& ink = inkOf(t);
        if (!ink.any) return;
        const TextDef& d = t.text;
        Box inkOnStage = xf.map(ink.box);

        // Its own box, where the text has one.
        if (d.width > 0 || d.height > 0) {
            Box own{d.width > 0 ? 0 : ink.box.l, d.height > 0 ? 0 : ink.box.t, d.width > 0 ? d.width : ink.box.r,
                    d.height > 0 ? d.height : ink.box.b};
            std::string by = past(inkOnStage, xf.map(own));
            if (!by.empty()) report(t, where, "ink leaves its box at the " + by);
        }

        // The smallest plate under the middle of its ink is what it stands on.
        double cx = (inkOnStage.l + inkOnStage.r) / 2, cy = (inkOnStage.t + inkOnStage.b) / 2;
        const Plate* on = nullptr;
        for (auto& pl : plates)
            if (pl.box.contains(cx, cy) && (!on || pl.box.area() < on->box.area())) on = &pl;
        if (on) {
            std::string by = past(inkOnStage, on->box);
            if (!by.empty()) report(t, where, "ink leaves the plate '" + on->symbol + "' at the " + by);
        }
    }

    const Pack& pack_;
    sdl::TextEngine engine_;
    std::map<std::string, bool> hasText_;
    std::map<std::string, Ink> inks_;
    std::set<std::string> reached_, parents_, seen_;
    std::vector<std::string> findings_;
};

}  // namespace

TEST(BuiltPackInk, EveryTextStaysInItsBoxAndOnItsPlate) {
    const std::string dir = std::string(TIRAVEL_BINARY_DIR) + "/pack";
    if (!fs::exists(dir + "/book.json")) GTEST_SKIP() << "no pack at " << dir << " (build the content_pack target)";
    Pack pack = loadPack(dir);
    InkAudit audit(pack);
    audit.run();
    EXPECT_GT(audit.textsChecked(), 100u);
    std::ostringstream all;
    for (auto& f : audit.findings()) all << "\n  " << f;
    EXPECT_TRUE(audit.findings().empty()) << audit.findings().size() << " texts draw out of place:" << all.str();
}

// Amiri Quran sets the kasratan of a lone jeem under the letter's bowl, below
// the font's descent: the text engine draws the whole of it, as SDL_ttf does for
// the run alone, instead of cutting it at the line.
TEST(TextInk, AMarkBelowTheFontsDescentIsDrawnWhole) {
    Pack pack;
    pack.fonts = {{"arabic", "/usr/share/fonts/opentype/fonts-hosny-amiri/AmiriQuran.ttf"}};
    sdl::TextEngine engine(nullptr, pack);
    TextDef d;
    d.text = "جٍ";
    d.font = "arabic";
    d.size = 60;
    d.direction = TextDirection::RightToLeft;
    TTF_Font* f = engine.font("arabic", 60, "Arab");
    ASSERT_NE(f, nullptr) << "Amiri Quran is missing (fonts-hosny-amiri)";
    TTF_SetFontDirection(f, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(f, "Arab");
    SDL_Surface* alone = TTF_RenderUTF8_Blended(f, d.text.c_str(), SDL_Color{0, 0, 0, 255});
    ASSERT_NE(alone, nullptr);
    auto [aTop, aBottom] = inkRows(alone);
    ASSERT_GT(aBottom, TTF_FontAscent(f) - TTF_FontDescent(f)) << "the mark no longer reaches past the descent";
    double w = 0, h = 0;
    SDL_Surface* set = engine.renderSurface(d, w, h);
    ASSERT_NE(set, nullptr);
    auto [top, bottom] = inkRows(set);
    EXPECT_EQ(bottom - top, aBottom - aTop) << "rows of ink: the engine's against the run drawn alone";
    SDL_FreeSurface(alone);
    SDL_FreeSurface(set);
}

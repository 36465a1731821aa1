/*
 * Draws the stage through an SDL renderer and repaints just the parts that differ from the frame
 * before. drawStage walks the display tree into a flat list of primitives with pixel bounds and a
 * signature, compares it with the previous list, then clips to each changed rectangle and draws
 * what reaches into it, from the last opaque cover up. Texts are set during that walk under a time
 * budget, and quiet frames set texts of the neighbouring frames of stopped clips. Snapshots skip
 * the list and draw a subtree straight into a texture. Reading pixels back and loading and saving
 * images are here too.
 */
#include "sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/Clip.h"

namespace rt::sdl {

namespace {

constexpr double kPi = 3.14159265358979323846;

SDL_Color colorOf(Color c, double alpha) {
    double a = double((c >> 24) & 0xFF) * std::clamp(alpha, 0.0, 1.0);
    return SDL_Color{Uint8((c >> 16) & 0xFF), Uint8((c >> 8) & 0xFF), Uint8(c & 0xFF), Uint8(std::lround(a))};
}

struct Pt {
    double x, y;
};

// A running 64-bit signature (FNV-1a over the bytes of each value).
struct Sig {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes, so it suits types without padding, whose stray bytes would make equal
    // values differ; 0.0 and -0.0 also sign apart, which costs extra work, not a wrong picture.
    template <class T> void add(const T& v) { bytes(&v, sizeof v); }
    // A pointer adds the address it holds: which object, not what is in it.
    template <class T> void add(T* p) { add(reinterpret_cast<uintptr_t>(p)); }
    void add(const std::string& v) {
        // The length goes first so that neighbouring strings cannot run together: "ab" then "c"
        // differs from "a" then "bc".
        add(v.size());
        bytes(v.data(), v.size());
    }
};

void addXf(Sig& g, const Renderer::Xf& xf) {
    g.add(xf.tx);
    g.add(xf.ty);
    g.add(xf.sx);
    g.add(xf.sy);
    g.add(xf.alpha);
}

// Gathers triangles and hands them to SDL in one call at flush. Code that draws by other SDL calls
// in between has to flush first, or triangles queued earlier would land on top; those never
// flushed are not drawn.
class Geometry {
public:
    // Vertices are moved by (-ox, -oy) whole pixels after they are rounded to
    // floats, so that art drawn into a texture at an offset lands on the same
    // pixels as drawn in place.
    Geometry(SDL_Renderer* r, int ox, int oy) : r_(r), ox_(float(ox)), oy_(float(oy)) {}
    void tri(Pt a, Pt b, Pt c, SDL_Color col) {
        for (Pt p : {a, b, c}) v_.push_back(SDL_Vertex{{float(p.x) - ox_, float(p.y) - oy_}, col, {0, 0}});
    }
    // A convex outline, filled as a fan.
    void fillConvex(const std::vector<Pt>& pts, SDL_Color col) {
        for (size_t i = 1; i + 1 < pts.size(); ++i) tri(pts[0], pts[i], pts[i + 1], col);
    }
    // Any simple outline, filled by ear clipping.
    void fillPolygon(std::vector<Pt> pts, SDL_Color col) {
        if (pts.size() < 3) return;
        // Twice the signed area, by the shoelace sum. (0,0), (4,0), (4,3) gives 12; a negative sum
        // means the other winding, and the outline is turned round so that a positive cross
        // product marks a convex corner.
        double area = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Pt& a = pts[i];
            const Pt& b = pts[(i + 1) % pts.size()];
            area += a.x * b.y - b.x * a.y;
        }
        if (area < 0) std::reverse(pts.begin(), pts.end());
        auto cross = [](Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
        auto inside = [&](Pt p, Pt a, Pt b, Pt c) {
            return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
        };
        std::vector<size_t> idx(pts.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
        // Each pass removes a corner or leaves the loop, so n - 3 passes are enough; the guard is
        // a second bound on it.
        size_t guard = 0;
        while (idx.size() > 3 && guard < pts.size() * pts.size()) {
            ++guard;
            bool clipped = false;
            for (size_t i = 0; i < idx.size(); ++i) {
                size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i], in = idx[(i + 1) % idx.size()];
                if (cross(pts[ip], pts[ic], pts[in]) <= 0) continue;  // reflex
                bool ear = true;
                for (size_t k : idx) {
                    if (k == ip || k == ic || k == in) continue;
                    if (inside(pts[k], pts[ip], pts[ic], pts[in])) {
                        ear = false;
                        break;
                    }
                }
                if (!ear) continue;
                tri(pts[ip], pts[ic], pts[in], col);
                idx.erase(idx.begin() + long(i));
                clipped = true;
                break;
            }
            if (!clipped) break;  // degenerate outline: fan the rest
        }
        for (size_t i = 1; i + 1 < idx.size(); ++i) tri(pts[idx[0]], pts[idx[i]], pts[idx[i + 1]], col);
    }
    // A polyline of the given width; closed joins the last point to the first.
    void stroke(const std::vector<Pt>& pts, double width, bool closed, SDL_Color col) {
        if (pts.size() < 2 || width <= 0) return;
        // Lines thinner than a pixel are drawn one pixel wide; shapeBox allows for the same
        // minimum.
        double hw = std::max(width, 1.0) / 2;
        size_t n = closed ? pts.size() : pts.size() - 1;
        for (size_t i = 0; i < n; ++i) {
            Pt a = pts[i], b = pts[(i + 1) % pts.size()];
            double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            if (len <= 0) continue;
            double nx = -dy / len * hw, ny = dx / len * hw;
            // Extend by half the width so that joins close.
            double ex = dx / len * hw, ey = dy / len * hw;
            // From (0,0) to (10,0) at width 4 the quad spans x -2 to 12 and y -2 to 2.
            Pt p1{a.x - ex + nx, a.y - ey + ny}, p2{b.x + ex + nx, b.y + ey + ny};
            Pt p3{b.x + ex - nx, b.y + ey - ny}, p4{a.x - ex - nx, a.y - ey - ny};
            tri(p1, p2, p3, col);
            tri(p1, p3, p4, col);
        }
    }
    void flush() {
        if (!v_.empty()) SDL_RenderGeometry(r_, nullptr, v_.data(), int(v_.size()), nullptr, 0);
        v_.clear();
    }

private:
    SDL_Renderer* r_;
    float ox_, oy_;
    std::vector<SDL_Vertex> v_;
};

std::vector<Pt> ellipsePoints(double cx, double cy, double rx, double ry) {
    int n = std::clamp(int((rx + ry) * 0.8), 16, 128);
    std::vector<Pt> pts;
    pts.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n;
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
}

// The outline for strokes; fills go through fillRoundRect. Four quarter arcs from the top right
// corner, clockwise on screen, each with seg + 1 points, so the straight sides come from joining
// one arc's end to the next one's start.
std::vector<Pt> roundRectPoints(double x, double y, double w, double h, double rx, double ry) {
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    int seg = std::clamp(int((rx + ry) * 0.3), 3, 16);
    std::vector<Pt> pts;
    struct C {
        double cx, cy, a0;
    } corners[4] = {{x + w - rx, y + ry, -kPi / 2},
                    {x + w - rx, y + h - ry, 0},
                    {x + rx, y + h - ry, kPi / 2},
                    {x + rx, y + ry, kPi}};
    for (auto& c : corners)
        for (int i = 0; i <= seg; ++i) {
            double a = c.a0 + (kPi / 2) * i / seg;
            pts.push_back({c.cx + rx * std::cos(a), c.cy + ry * std::sin(a)});
        }
    return pts;
}

// A filled rectangle with elliptic corners, as pixel rows: the rows meet
// exactly, with no seams and no pixel covered twice, and the body is one
// fast fill. An opaque colour is written without blending.
void fillRoundRect(SDL_Renderer* r, double x0, double y0, double w, double h, double rx, double ry, SDL_Color c,
                   int ox = 0, int oy = 0) {
    if (c.a == 0 || w <= 0 || h <= 0) return;
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    // The edges are rounded rather than the size, so rectangles sharing an edge meet without gap
    // or overlap: y0 = 10.4 and h = 5.2 fill rows 10 to 15.
    int top = int(std::lround(y0)), bottom = int(std::lround(y0 + h));
    int left = int(std::lround(x0)), right = int(std::lround(x0 + w));
    std::vector<SDL_Rect> rows;
    // How far a row is drawn in from each side at its centre line, by the ellipse equation. With
    // both radii 10 and a row 6 above the arc's centre, t = 0.6 and the inset is 10 - 10 * 0.8 =
    // 2.
    auto inset = [&](double yc) {
        double dy = 0;
        if (yc < y0 + ry) dy = (y0 + ry) - yc;
        else if (yc > y0 + h - ry) dy = yc - (y0 + h - ry);
        if (dy <= 0 || ry <= 0) return 0.0;
        double t = std::min(1.0, dy / ry);
        return rx - rx * std::sqrt(1 - t * t);
    };
    // The body is the rows whose centres lie between the corner arcs: y0 = 0, h = 40 and ry = 10
    // give rows 10 to 29.
    int bodyTop = ry > 0 ? int(std::ceil(y0 + ry - 0.5)) : top;
    int bodyBottom = ry > 0 ? int(std::floor(y0 + h - ry - 0.5)) + 1 : bottom;
    // Radii of half the height leave little or no body; clamping in this order keeps top arc, body
    // and bottom arc from overlapping, so each row is still drawn once.
    bodyTop = std::clamp(bodyTop, top, bottom);
    bodyBottom = std::clamp(bodyBottom, bodyTop, bottom);
    auto row = [&](int y) {
        double in = inset(y + 0.5);
        int a = int(std::lround(x0 + in)), b = int(std::lround(x0 + w - in));
        if (b > a) rows.push_back(SDL_Rect{a, y, b - a, 1});
    };
    for (int y = top; y < bodyTop; ++y) row(y);
    if (bodyBottom > bodyTop) rows.push_back(SDL_Rect{left, bodyTop, right - left, bodyBottom - bodyTop});
    for (int y = bodyBottom; y < bottom; ++y) row(y);
    for (auto& row : rows) {
        row.x -= ox;
        row.y -= oy;
    }
    if (!rows.empty()) SDL_RenderFillRects(r, rows.data(), int(rows.size()));
    // Triangles queued in Geometry are drawn with the renderer's current blend mode, so blending
    // has to be back on for them.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, const Pack& pack, TextEngine& text)
    : renderer_(renderer), pack_(pack), text_(text), art_(renderer) {}

Renderer::~Renderer() {
    // Entries can be null, for images that failed to load. The textures belong to the SDL
    // renderer, which has to be alive still.
    for (auto& [k, t] : images_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [k, d] : dataTextures_)
        if (d.texture) SDL_DestroyTexture(d.texture);
}

namespace {
// Where a text's texture and caret go inside the box placed by `box`.
struct TextPlace {
    Renderer::Xf xf;     // the texture's transform
    double scrollX = 0;  // how far a long entry is moved left in its field
    bool field = false;  // an input field: drawn inside its box only
    bool baseRtl = false;
    double caretX = 0, caretW = 0, caretH = 0;  // caret, in the texture's units (x) and pixels (w)
};

// Shared by collectText, for the bounds, and drawText, for the pixels, so that the two agree on
// where a text goes.
TextPlace placeText(const TextField& t, const TextEngine::Rendered& r, const Renderer::Xf& box, bool focused) {
    TextPlace p;
    p.xf = box;
    if (t.def.valign == TextVAlign::Middle && t.def.height > 0 && r.inkBottom > r.inkTop) {
        // Centres the ink rather than the texture: height 40 with ink from 4 to 20 moves the text
        // down (40 - 16) / 2 - 4 = 8 units.
        double dy = (t.def.height - (r.inkBottom - r.inkTop)) / 2 - r.inkTop;
        p.xf.ty += dy * p.xf.sy;
    }
    // An input field draws inside its box only; an entry longer than the box
    // shows its end, where the caret is (its left part, for right-to-left text).
    p.field = t.def.input && t.def.width > 0;
    if (p.field || focused) itemize(toU32(t.def.text), t.def.direction, p.baseRtl);
    p.scrollX = p.field && !p.baseRtl && r.texW > t.def.width ? r.texW - t.def.width : 0;
    p.xf.tx -= p.scrollX * p.xf.sx;
    if (focused) {
        // The caret after the text (before it, on the left, for right-to-left text).
        double boxW = std::max(double(r.texW), t.def.width);
        double start = t.def.align == TextAlign::Left    ? 0
                       : t.def.align == TextAlign::Right ? boxW - r.textW
                                                         : (boxW - r.textW) / 2;
        p.caretW = std::max(1.0, 2 * std::abs(p.xf.sx));
        p.caretX = p.baseRtl ? start : start + r.textW;
        // Held inside the visible part of the field: at scale 1, a 300-unit text in a 200-unit
        // field has its caret at 300 - 100 = 200, pulled back to 198 and stored as 298, leaving
        // its 2 pixels room.
        if (p.field)
            p.caretX = std::clamp(p.caretX - p.scrollX, 0.0,
                                  std::max(0.0, t.def.width - p.caretW / std::abs(p.xf.sx))) +
                       p.scrollX;
        // Empty text has no height of its own, so the caret takes a line of 1.2 times the font
        // size.
        p.caretH = (r.textH > 0 ? r.textH : t.def.size * 1.2) * std::abs(p.xf.sy);
    }
    return p;
}

// The field's box in pixels.
SDL_Rect fieldBox(const TextField& t, const TextEngine::Rendered& r, const Renderer::Xf& box) {
    double boxH = t.def.height > 0 ? t.def.height : std::max(double(r.texH), t.def.size * 1.2);
    double x0 = box.tx, x1 = box.tx + box.sx * t.def.width;
    double y0 = box.ty, y1 = box.ty + box.sy * boxH;
    // Rounded outwards, so a partly covered pixel belongs to the box; the minimum and maximum
    // allow for a negative scale.
    SDL_Rect out{int(std::floor(std::min(x0, x1))), int(std::floor(std::min(y0, y1))), 0, 0};
    out.w = int(std::ceil(std::max(x0, x1))) - out.x;
    out.h = int(std::ceil(std::max(y0, y1))) - out.y;
    return out;
}
}  // namespace

std::vector<PixelRect> Renderer::changedRects(int W, int H) const {
    auto onTarget = [&](const Prim& p) {
        PixelRect r{std::max(p.x0, 0), std::max(p.y0, 0), 0, 0};
        r.w = std::min(p.x1, W) - r.x;
        r.h = std::min(p.y1, H) - r.y;
        return r;
    };
    // Where this frame's list and the last differ, both places are drawn.
    std::vector<PixelRect> dirty;
    auto add = [&](const Prim& p) {
        if (PixelRect r = onTarget(p); !r.empty()) dirty.push_back(r);
    };
    size_t n = std::max(prims_.size(), previous_.size());
    // Primitives are matched by position in the list, so one added at the front can make all the
    // later ones differ too. That redraws more than needed but leaves no shifted one stale.
    for (size_t i = 0; i < n; ++i) {
        if (i < prims_.size() && i < previous_.size()) {
            const Prim &a = prims_[i], &b = previous_[i];
            if (a.kind == b.kind && a.signature == b.signature && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 &&
                a.y1 == b.y1)
                continue;
        }
        if (i < previous_.size()) add(previous_[i]);
        if (i < prims_.size()) add(prims_[i]);
    }
    if (dirty.empty()) return dirty;
    std::vector<PixelRect> whole;
    for (auto& p : prims_)
        if (p.scaled) whole.push_back(onTarget(p));
    return mergeDirty(std::move(dirty), whole);
}

size_t Renderer::firstSeen(const PixelRect& r) const {
    // The last shape that begins with an opaque rectangle over all of `r`:
    // what lies under it is never seen (nor the ground), drawing starts there.
    for (size_t i = prims_.size(); i-- > 0;) {
        const Prim& p = prims_[i];
        // Cheap rejection by bounds first; a translucent shape cannot hide what is under it.
        if (p.kind != Prim::Kind::Shape || p.xf.alpha < 1 || p.x0 > r.x || p.y0 > r.y || p.x1 < r.x + r.w ||
            p.y1 < r.y + r.h)
            continue;
        // collectShape lists no shape without items, so front() is there. The first item is enough
        // to test, as the rest are painted over it.
        const ShapeItem& it = static_cast<Shape*>(p.object)->items.front();
        if (it.type != ShapeItem::Type::Rect || it.radius != 0 || (it.fill >> 24) != 0xFF) continue;
        const Xf& xf = p.xf;
        double x0 = std::min(xf.tx + xf.sx * it.x, xf.tx + xf.sx * (it.x + it.w));
        double y0 = std::min(xf.ty + xf.sy * it.y, xf.ty + xf.sy * (it.y + it.h));
        double w = std::abs(xf.sx * it.w), h = std::abs(xf.sy * it.h);
        // Rounded as in fillRoundRect, so the test is about the very pixels the fill writes.
        if (std::lround(x0) <= r.x && std::lround(y0) <= r.y && std::lround(x0 + w) >= r.x + r.w &&
            std::lround(y0 + h) >= r.y + r.h)
            return i;
    }
    return SIZE_MAX;
}

void Renderer::ground(const SDL_Rect* r, Color background) {
    SDL_Color bg = colorOf(background, 1);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    // SDL_RenderClear ignores the clip rectangle, so a part of the target is filled instead.
    if (r) SDL_RenderFillRect(renderer_, r);
    else SDL_RenderClear(renderer_);
}

void Renderer::updateLookahead(Stage& stage, bool full) {
    // What lies ahead is looked for again when the stopped clips or their
    // frames change, from the next frame that changes none and sets no text.
    bool changed = stoppedClips_ != previousStoppedClips_;
    previousStoppedClips_ = stoppedClips_;
    if (stoppedClips_ != lookaheadFor_) lookaheadStale_ = true;
    // A frame that set texts, was drawn whole or changed clips just marks the list stale, leaving
    // its time to drawing. Shown texts still waiting also come before any look ahead.
    if (textsSetThisFrame_ > 0 || full || changed) lookaheadStale_ = true;
    else if (!textsPending_ && lookaheadMs_ > 0) {
        if (lookaheadStale_) {
            // Index and list are reset together; later quiet frames go on from lookaheadNext_
            // rather than from the start.
            lookahead_.clear();
            lookaheadNext_ = 0;
            for (auto& c : stage.children()) gatherLookahead(*c);
            lookaheadStale_ = false;
            lookaheadFor_ = stoppedClips_;
        }
        runLookahead();
    }
}

void Renderer::drawStage(Stage& stage, Color background) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    int W = 0, H = 0;
    if (target) SDL_QueryTexture(target, nullptr, nullptr, &W, &H);
    else SDL_GetRendererOutputSize(renderer_, &W, &H);

    prims_.clear();
    drawn_ = 0;
    textMsThisFrame_ = 0;
    textsSetThisFrame_ = 0;
    textsPending_ = false;
    stoppedClips_ = Sig{}.h;
    Xf base;
    for (auto& c : stage.children()) collect(*c, base);

    // With another target, size or background, or no earlier frame, the last list says nothing
    // about the pixels present, so all is drawn.
    bool full = !havePrevious_ || target != previousTarget_ || W != previousW_ || H != previousH_ ||
                background != previousBackground_;
    std::vector<PixelRect> dirty = full ? std::vector<PixelRect>{} : changedRects(W, H);
    if (full) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        size_t from = firstSeen(PixelRect{0, 0, W, H});
        if (from == SIZE_MAX) {
            ground(nullptr, background);
            from = 0;
        }
        for (size_t i = from; i < prims_.size(); ++i) drawPrim(prims_[i]);
        pixelsRedrawn_ = (long long)W * H;
        redrawn_.assign(1, PixelRect{0, 0, W, H});
    } else {
        pixelsRedrawn_ = 0;
        redrawn_ = dirty;
        // Within a rectangle the order of the list is kept, so overlapping primitives stack as in
        // a full drawing; the clip keeps them off pixels that are not being redrawn.
        for (auto& pr : dirty) {
            SDL_Rect d{pr.x, pr.y, pr.w, pr.h};
            SDL_RenderSetClipRect(renderer_, &d);
            size_t from = firstSeen(pr);
            if (from == SIZE_MAX) {
                ground(&d, background);
                from = 0;
            }
            for (size_t i = from; i < prims_.size(); ++i) {
                const Prim& p = prims_[i];
                if (p.x0 < d.x + d.w && d.x < p.x1 && p.y0 < d.y + d.h && d.y < p.y1) drawPrim(p);
            }
            pixelsRedrawn_ += (long long)d.w * d.h;
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    updateLookahead(stage, full);
    // The kept list may point at objects that are deleted before the next frame; changedRects
    // reads only kind, signature and bounds from it, and its object pointers must not be followed.
    previous_.swap(prims_);
    havePrevious_ = true;
    previousTarget_ = target;
    previousW_ = W;
    previousH_ = H;
    previousBackground_ = background;
}

// Draws a subtree at once, without list or dirty rectangles; the snapshot renderer uses it. Its
// rules for visibility, transform and order have to match collect.
void Renderer::draw(DisplayObject& o, const Xf& p) {
    if (!o.visible) return;
    // A parent at tx 100 and sx 2 puts a child with x 10 and scaleX 0.5 at 100 + 2 * 10 = 120, at
    // scale 1.
    Xf xf{p.tx + p.sx * o.x, p.ty + p.sy * o.y, p.sx * o.scaleX, p.sy * o.scaleY, p.alpha * o.alpha};
    if (xf.alpha <= 0.002 || xf.sx == 0 || xf.sy == 0) return;
    ++drawn_;
    if (auto* s = dynamic_cast<Shape*>(&o)) drawShape(*s, xf);
    else if (auto* b = dynamic_cast<Bitmap*>(&o)) drawBitmap(*b, xf);
    else if (auto* t = dynamic_cast<TextField*>(&o)) drawText(*t, xf);
    if (auto* c = dynamic_cast<Container*>(&o)) {
        for (auto& ch : c->children()) draw(*ch, xf);
    }
}

namespace {
// Pixel bounds of a rectangle given by two corners in any order, widened by
// `margin` (the software renderer truncates positions, toward zero).
void pixelBounds(double ax, double ay, double bx, double by, double margin, int& x0, int& y0, int& x1, int& y1) {
    // A spare pixel on each side, beyond rounding outwards: 10.3 to 20.6 with no margin gives 9 to
    // 22.
    x0 = int(std::floor(std::min(ax, bx) - margin)) - 1;
    y0 = int(std::floor(std::min(ay, by) - margin)) - 1;
    x1 = int(std::ceil(std::max(ax, bx) + margin)) + 1;
    y1 = int(std::ceil(std::max(ay, by) + margin)) + 1;
}
}  // namespace

namespace {
// The pixels a shape's items may touch under `xf`; false for no items.
bool shapeBox(const std::vector<ShapeItem>& items, const Renderer::Xf& xf, int& x0, int& y0, int& x1, int& y1) {
    // Inverted limits: if no item gives a point, minX stays above maxX and the shape is reported
    // as empty.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300, stroke = 1;
    auto take = [&](double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (auto& it : items) {
        stroke = std::max(stroke, it.strokeWidth);
        if (it.type == ShapeItem::Type::Rect || it.type == ShapeItem::Type::Ellipse) {
            take(it.x, it.y);
            take(it.x + it.w, it.y + it.h);
        } else {
            for (size_t i = 0; i + 1 < it.points.size(); i += 2) take(it.points[i], it.points[i + 1]);
        }
    }
    if (minX > maxX) return false;
    double sw = std::abs(xf.sx + xf.sy) / 2;
    // Square stroke ends reach at most 0.71 of the width from a point along either axis, on a
    // diagonal; 0.75 plus a pixel covers that.
    pixelBounds(xf.tx + xf.sx * minX, xf.ty + xf.sy * minY, xf.tx + xf.sx * maxX, xf.ty + xf.sy * maxY,
                std::max(1.0, stroke * sw) * 0.75 + 1, x0, y0, x1, y1);
    return true;
}

void addItems(Sig& g, const std::vector<ShapeItem>& items) {
    for (auto& it : items) {
        g.add(it.type);
        g.add(it.x);
        g.add(it.y);
        g.add(it.w);
        g.add(it.h);
        g.add(it.radius);
        g.add(it.fill);
        g.add(it.stroke);
        g.add(it.strokeWidth);
        // The count keeps one item's points from being read as the next item's fields.
        g.add(it.points.size());
        if (!it.points.empty()) g.bytes(it.points.data(), it.points.size() * sizeof(double));
    }
}

}  // namespace

void Renderer::collect(DisplayObject& o, const Xf& p) {
    if (!o.visible) return;
    Xf xf{p.tx + p.sx * o.x, p.ty + p.sy * o.y, p.sx * o.scaleX, p.sy * o.scaleY, p.alpha * o.alpha};
    if (xf.alpha <= 0.002 || xf.sx == 0 || xf.sy == 0) return;
    ++drawn_;
    if (auto* s = dynamic_cast<Shape*>(&o)) collectShape(*s, xf);
    else if (auto* b = dynamic_cast<Bitmap*>(&o)) collectBitmap(*b, xf);
    else if (auto* t = dynamic_cast<TextField*>(&o)) collectText(*t, xf);
    if (auto* c = dynamic_cast<Container*>(&o)) {
        if (auto* clip = dynamic_cast<MovieClip*>(c); clip && !clip->isPlaying()) {
            // Continues the running hash with this clip's address and frame, so it changes when a
            // clip stops, starts, moves to another frame or appears.
            Sig g{stoppedClips_};
            g.add(clip);
            g.add(clip->currentFrame());
            stoppedClips_ = g.h;
        }
        for (auto& ch : c->children()) collect(*ch, xf);
    }
}

void Renderer::collectShape(Shape& s, const Xf& xf) {
    Prim pr{Prim::Kind::Shape, &s, xf, 0, 0, 0, 0, 0, false};
    if (!shapeBox(s.items, xf, pr.x0, pr.y0, pr.x1, pr.y1)) return;
    Sig g;
    addXf(g, xf);
    addItems(g, s.items);
    // Made from content and transform, not from the object's address: a new Shape that looks the
    // same causes no redraw.
    pr.signature = g.h;
    prims_.push_back(pr);
}

Renderer::BitmapSource Renderer::sourceOf(Bitmap& b) {
    BitmapSource s;
    // Direct pixel data wins over an image key. Texture size and drawn size can differ: a
    // 200-pixel file with imageWidth 100 is drawn 100 units wide.
    s.texture = b.data ? dataTexture(b.data) : (b.imageKey.empty() ? nullptr : imageTexture(b.imageKey));
    if (!s.texture) return s;
    SDL_QueryTexture(s.texture, nullptr, nullptr, &s.tw, &s.th);
    s.w = b.data ? b.data->width : (b.imageWidth > 0 ? b.imageWidth : s.tw);
    s.h = b.data ? b.data->height : (b.imageHeight > 0 ? b.imageHeight : s.th);
    return s;
}

void Renderer::collectBitmap(Bitmap& b, const Xf& xf) {
    auto [t, tw, th, w, h] = sourceOf(b);
    if (!t) return;
    Prim pr{Prim::Kind::Bitmap, &b, xf, 0, 0, 0, 0, 0, false};
    Sig g;
    addXf(g, xf);
    // A bitmap is told apart by addresses, its texture's and its data's; the pixels themselves are
    // not hashed.
    g.add(t);
    g.add(b.data.get());
    g.add(w);
    g.add(h);
    g.add(b.smoothing);
    pr.signature = g.h;
    pixelBounds(xf.tx, xf.ty, xf.tx + xf.sx * w, xf.ty + xf.sy * h, 0, pr.x0, pr.y0, pr.x1, pr.y1);
    // Half a pixel of difference still counts as unscaled: a 100-pixel texture drawn 100.4 wide is
    // not scaled, one drawn 101 wide is. Mirrored copies count as scaled.
    pr.scaled = std::abs(std::abs(xf.sx) * w - tw) > 0.5 || std::abs(std::abs(xf.sy) * h - th) > 0.5 || xf.sx < 0 ||
                xf.sy < 0;
    prims_.push_back(pr);
}

const TextEngine::Rendered* Renderer::textWithinBudget(const TextDef& def) {
    if (const TextEngine::Rendered* r = text_.cached(def)) return r;
    // At least one text a frame, so that every text comes.
    if (textBudgetMs_ >= 0 && textsSetThisFrame_ > 0 && textMsThisFrame_ >= textBudgetMs_) {
        // With a budget of 4 ms and texts of 3 ms each, two are set (3 is below 4, 6 is not) and
        // the third waits for a later frame. A negative budget sets them all.
        textsPending_ = true;
        return nullptr;
    }
    Uint64 start = SDL_GetPerformanceCounter();
    const TextEngine::Rendered* r = &text_.render(def);
    ++textsSetThisFrame_;
    textMsThisFrame_ += double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
    return r;
}

void Renderer::collectText(TextField& t, const Xf& xf) {
    const TextEngine::Rendered* r = textWithinBudget(t.def);
    // A text still waiting leaves no primitive; when it comes, the list differs and its area is
    // redrawn.
    if (!r) return;
    t.measuredW = r->textW;
    t.measuredH = r->textH;
    Prim pr{Prim::Kind::Text, &t, xf, 0, 0, 0, 0, 0, false};
    Sig g;
    addXf(g, xf);
    const TextDef& d = t.def;
    g.add(d.text);
    g.add(d.font);
    g.add(d.size);
    g.add(d.color);
    g.add(d.direction);
    g.add(d.align);
    g.add(d.valign);
    g.add(d.width);
    g.add(d.height);
    g.add(d.input);
    g.add(focus_ == &t);
    pr.signature = g.h;
    // The texture's pixels, the caret's, and no more than the field's box.
    TextPlace tp = placeText(t, *r, xf, focus_ == &t);
    const Xf& q = tp.xf;
    pixelBounds(q.tx, q.ty, q.tx + q.sx * r->texW, q.ty + q.sy * r->texH, 0, pr.x0, pr.y0, pr.x1, pr.y1);
    if (tp.caretW > 0) {
        int cx0, cy0, cx1, cy1;
        double cx = q.tx + q.sx * tp.caretX;
        pixelBounds(cx, q.ty, cx + tp.caretW, q.ty + tp.caretH, 0, cx0, cy0, cx1, cy1);
        pr.x0 = std::min(pr.x0, cx0);
        pr.y0 = std::min(pr.y0, cy0);
        pr.x1 = std::max(pr.x1, cx1);
        pr.y1 = std::max(pr.y1, cy1);
    }
    // drawText clips to the same box, so the bounds may shrink to it; without overlap they become
    // empty.
    if (tp.field) {
        SDL_Rect fb = fieldBox(t, *r, xf);
        pr.x0 = std::max(pr.x0, fb.x);
        pr.y0 = std::max(pr.y0, fb.y);
        pr.x1 = std::min(pr.x1, fb.x + fb.w);
        pr.y1 = std::min(pr.y1, fb.y + fb.h);
        if (pr.x1 <= pr.x0 || pr.y1 <= pr.y0) pr.x1 = pr.x0, pr.y1 = pr.y0;
    }
    pr.scaled = std::abs(std::abs(xf.sx) - 1) > 1e-3 || std::abs(std::abs(xf.sy) - 1) > 1e-3 || xf.sx < 0 || xf.sy < 0;
    prims_.push_back(pr);
}

void Renderer::gatherLookahead(DisplayObject& o) {
    if (!o.visible) return;
    auto* clip = dynamic_cast<MovieClip*>(&o);
    if (clip && !clip->isPlaying() && clip->symbol() && clip->totalFrames() > 1) {
        int at = clip->currentFrame();
        // The next frame goes first, as the time and cache budgets may run out before the list
        // ends.
        for (int f : {at + 1, at - 1}) {
            if (f < 1 || f > clip->totalFrames()) continue;
            // Only what the turn would bring in: from frame 3 to 4, a placement on frames 4 to 6
            // counts, one on 2 to 5 is already shown.
            for (auto& pl : clip->symbol()->children)
                if (pl.from <= f && f <= pl.to && !(pl.from <= at && at <= pl.to)) addSymbolTexts(pl.symbol, 0);
        }
    }
    if (auto* c = dynamic_cast<Container*>(&o))
        for (auto& ch : c->children()) gatherLookahead(*ch);
}

void Renderer::addSymbolTexts(const std::string& id, int depth) {
    const SymbolDef* def = pack_.symbol(id);
    // The depth limit ends the walk for symbols that contain themselves.
    if (!def || depth > 16) return;
    if (def->kind == SymbolKind::Text) {
        if (!def->text.text.empty()) lookahead_.push_back(def->text);
        return;
    }
    for (auto& pl : def->children)
        if (pl.from <= 1 && 1 <= pl.to && pl.visible) addSymbolTexts(pl.symbol, depth + 1);
}

void Renderer::runLookahead() {
    Uint64 start = SDL_GetPerformanceCounter();
    double perMs = double(SDL_GetPerformanceFrequency()) / 1000.0;
    // Within the cache's budget: what goes first is what was shown longest ago.
    while (lookaheadNext_ < lookahead_.size() && text_.cacheBytes() < text_.cacheBudget()) {
        const TextDef& d = lookahead_[lookaheadNext_++];
        if (!text_.contains(d)) text_.render(d, false);
        // Tested after each text, so the loop, once entered, handles at least one and can run over
        // by that text's time.
        if (double(SDL_GetPerformanceCounter() - start) >= lookaheadMs_ * perMs) break;
    }
}

void Renderer::drawPrim(const Prim& p) {
    switch (p.kind) {
    case Prim::Kind::Shape: drawShape(*static_cast<Shape*>(p.object), p.xf); break;
    case Prim::Kind::Bitmap: drawBitmap(*static_cast<Bitmap*>(p.object), p.xf); break;
    case Prim::Kind::Text: drawText(*static_cast<TextField*>(p.object), p.xf); break;
    }
}

void Renderer::drawShape(const Shape& s, const Xf& xf) {
    // Art with strokes, lines or polygons in opaque colours is drawn once into
    // a texture, the second time it is met at one scale and the same place
    // inside a pixel, and copied from then on. Its pixels are all opaque or
    // untouched, so the copy lands exactly as the drawing would. Anything
    // translucent, or reaching over the canvas's top or left edge, is drawn
    // in place.
    bool worth = false, opaque = xf.alpha >= 1;
    // Rectangles and ellipses without a stroke are quick row fills, not worth a texture.
    for (auto& it : s.items) {
        bool stroke = (it.stroke >> 24) != 0 && it.strokeWidth > 0;
        worth = worth || stroke || it.type == ShapeItem::Type::Line || it.type == ShapeItem::Type::Polygon;
        if (((it.fill >> 24) != 0 && (it.fill >> 24) != 0xFF) || (stroke && (it.stroke >> 24) != 0xFF)) opaque = false;
    }
    int x0, y0, x1, y1;
    if (!worth || !opaque || !shapeBox(s.items, xf, x0, y0, x1, y1) || x0 < 0 || y0 < 0 ||
        (long long)(x1 - x0) * (y1 - y0) > kMaxArtPixels) {
        rasterShape(s, xf, 0, 0);
        return;
    }
    // Only the place inside the box counts, so a whole-pixel move reuses the texture: tx 40.25
    // with x0 30 gives 10.25, and so does 47.25 with x0 37.
    ArtCache::Key key{xf.sx, xf.sy, xf.tx - x0, xf.ty - y0};
    Sig g;
    g.add(key);
    addItems(g, s.items);
    // The callback draws with the box's corner as origin. A null result means there is no texture
    // to use, and the shape is drawn in place.
    SDL_Texture* t = art_.texture(g.h, key, s.items, x1 - x0, y1 - y0, [&] { rasterShape(s, xf, x0, y0); });
    if (!t) {
        rasterShape(s, xf, 0, 0);
        return;
    }
    SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderCopy(renderer_, t, nullptr, &dst);
}

void Renderer::rasterShape(const Shape& s, const Xf& xf, int ox, int oy) {
    Geometry g(renderer_, ox, oy);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    auto X = [&](double x) { return xf.tx + xf.sx * x; };
    auto Y = [&](double y) { return xf.ty + xf.sy * y; };
    double sw = std::abs(xf.sx + xf.sy) / 2;  // stroke widths scale with the mean scale
    for (auto& it : s.items) {
        bool fill = (it.fill >> 24) != 0;
        bool stroke = (it.stroke >> 24) != 0 && it.strokeWidth > 0;
        SDL_Color fc = colorOf(it.fill, xf.alpha), sc = colorOf(it.stroke, xf.alpha);
        std::vector<Pt> pts;
        bool closed = true;
        // A negative scale swaps the corners, so the smaller coordinate is taken as the start.
        double x0 = std::min(X(it.x), X(it.x + it.w)), y0 = std::min(Y(it.y), Y(it.y + it.h));
        double w = std::abs(xf.sx * it.w), h = std::abs(xf.sy * it.h);
        switch (it.type) {
        case ShapeItem::Type::Rect: {
            double rx = std::min(it.radius * std::abs(xf.sx), w / 2), ry = std::min(it.radius * std::abs(xf.sy), h / 2);
            if (rx > 0 && ry > 0) {
                pts = roundRectPoints(x0, y0, w, h, rx, ry);
                if (fill) {
                    // Row fills go to SDL at once, while triangles wait in `g`; without this
                    // flush, earlier items would come out over this fill.
                    g.flush();
                    fillRoundRect(renderer_, x0, y0, w, h, rx, ry, fc, ox, oy);
                }
            } else {
                pts = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
                if (fill) {
                    g.flush();
                    fillRoundRect(renderer_, x0, y0, w, h, 0, 0, fc, ox, oy);
                }
            }
            break;
        }
        case ShapeItem::Type::Ellipse:
            pts = ellipsePoints(x0 + w / 2, y0 + h / 2, w / 2, h / 2);
            if (fill) {
                g.flush();
                fillRoundRect(renderer_, x0, y0, w, h, w / 2, h / 2, fc, ox, oy);
            }
            break;
        case ShapeItem::Type::Line:
        case ShapeItem::Type::Polygon:
            for (size_t i = 0; i + 1 < it.points.size(); i += 2) pts.push_back({X(it.points[i]), Y(it.points[i + 1])});
            if (it.type == ShapeItem::Type::Line) {
                closed = false;
                // A line with no stroke of its own draws in its fill colour.
                if (!stroke && fill) g.stroke(pts, std::max(1.0, it.strokeWidth * sw), false, fc);
            } else if (fill) {
                g.fillPolygon(pts, fc);
            }
            break;
        }
        if (stroke) g.stroke(pts, it.strokeWidth * sw, closed, sc);
    }
    g.flush();
}

SDL_Texture* Renderer::imageTexture(const std::string& key) {
    auto it = images_.find(key);
    if (it != images_.end()) return it->second;
    SDL_Texture* t = nullptr;
    auto def = pack_.images.find(key);
    if (def != pack_.images.end()) {
        std::filesystem::path p(def->second.file);
        if (!p.is_absolute()) p = std::filesystem::path(pack_.dir) / p;
        t = IMG_LoadTexture(renderer_, p.string().c_str());
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    // A failed or unknown image is stored as null, so it is not looked for again on every frame.
    images_[key] = t;
    return t;
}

SDL_Texture* Renderer::dataTexture(const std::shared_ptr<BitmapData>& d) {
    auto it = dataTextures_.find(d.get());
    if (it != dataTextures_.end()) {
        // Entries are keyed by address, which a new BitmapData can take over from a deleted one;
        // the weak pointer tells them apart, and the old one's texture is then replaced.
        if (it->second.data.lock() == d) return it->second.texture;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        dataTextures_.erase(it);
    }
    SDL_Texture* t = nullptr;
    if (d->width > 0 && d->height > 0) {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, d->width, d->height);
        if (t) {
            // Uploaded once, when the data is first met; rows are tightly packed, 4 bytes a pixel.
            SDL_UpdateTexture(t, nullptr, d->pixels.data(), d->width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
    }
    dataTextures_[d.get()] = {d, t};
    return t;
}

static void copyTexture(SDL_Renderer* r, SDL_Texture* t, const Renderer::Xf& xf, double w, double h, bool smooth,
                        double alpha) {
    SDL_FRect dst{float(xf.tx), float(xf.ty), float(w * std::abs(xf.sx)), float(h * std::abs(xf.sy))};
    int flip = SDL_FLIP_NONE;
    // With a negative scale the origin is the right edge: tx 100, sx -1 and width 40 give x = 60
    // and a flip, as the rectangle's size has to be positive.
    if (xf.sx < 0) {
        dst.x -= dst.w;
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (xf.sy < 0) {
        dst.y -= dst.h;
        flip |= SDL_FLIP_VERTICAL;
    }
    // Both settings stay with the texture, which several objects may share, so they are set for
    // each copy.
    SDL_SetTextureAlphaMod(t, Uint8(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
    SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopyExF(r, t, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

void Renderer::drawBitmap(Bitmap& b, const Xf& xf) {
    auto [t, tw, th, w, h] = sourceOf(b);
    if (!t) return;
    bool scaled = std::abs(std::abs(xf.sx) * w - tw) > 0.5 || std::abs(std::abs(xf.sy) * h - th) > 0.5;
    copyTexture(renderer_, t, xf, w, h, b.smoothing || scaled, xf.alpha);
}

void Renderer::drawText(TextField& t, const Xf& boxXf) {
    const auto& r = text_.render(t.def);
    t.measuredW = r.textW;
    t.measuredH = r.textH;
    TextPlace p = placeText(t, r, boxXf, focus_ == &t);
    const Xf& xf = p.xf;
    double colorAlpha = double((t.def.color >> 24) & 0xFF) / 255.0;
    SDL_Rect oldClip{};
    bool hadClip = false;
    if (p.field) {
        hadClip = SDL_RenderIsClipEnabled(renderer_);
        if (hadClip) SDL_RenderGetClipRect(renderer_, &oldClip);
        SDL_Rect box = fieldBox(t, r, boxXf);
        // The field's box is cut to the clip in force, or a field would paint outside the
        // rectangle being redrawn. Nothing in common means nothing to draw, and the clip is still
        // untouched here.
        if (hadClip && !SDL_IntersectRect(&box, &oldClip, &box)) return;
        SDL_RenderSetClipRect(renderer_, &box);
    }
    if (r.texture) {
        bool scaled = std::abs(std::abs(xf.sx) - 1) > 1e-3 || std::abs(std::abs(xf.sy) - 1) > 1e-3;
        copyTexture(renderer_, r.texture, xf, r.texW, r.texH, scaled, xf.alpha * colorAlpha);
    }
    if (focus_ == &t) {
        SDL_Color c = colorOf(t.def.color, xf.alpha);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_FRect caret{float(xf.tx + xf.sx * p.caretX), float(xf.ty), float(p.caretW), float(p.caretH)};
        SDL_RenderFillRectF(renderer_, &caret);
    }
    if (p.field) SDL_RenderSetClipRect(renderer_, hadClip ? &oldClip : nullptr);
}

void Renderer::endFrame() {
    text_.endFrame();
    art_.endFrame();
    // The map holds weak pointers and does not keep pixel data alive; textures of deleted data are
    // freed here.
    for (auto it = dataTextures_.begin(); it != dataTextures_.end();) {
        if (it->second.data.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = dataTextures_.erase(it);
        } else {
            ++it;
        }
    }
}

std::shared_ptr<BitmapData> readPixels(SDL_Renderer* renderer, int w, int h) {
    auto b = std::make_shared<BitmapData>(w, h, 0);
    SDL_Rect r{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, b->pixels.data(), w * 4) != 0) return nullptr;
    return b;
}

bool savePng(const BitmapData& bitmap, const std::string& path) {
    // Tested before the file is opened, so an empty bitmap creates none.
    if (bitmap.width <= 0 || bitmap.height <= 0) return false;
    return savePng(bitmap, SDL_RWFromFile(path.c_str(), "wb"));
}

bool savePng(const BitmapData& bitmap, SDL_RWops* out) {
    // From here on `out` belongs to this function, which closes it on success and failure alike.
    if (!out) return false;
    SDL_Surface* s = bitmap.width > 0 && bitmap.height > 0
                         ? SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned*>(bitmap.pixels.data()), bitmap.width,
                                                              bitmap.height, 32, bitmap.width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888)
                         : nullptr;
    bool ok = s && IMG_SavePNG_RW(s, out, 0) == 0;
    if (s) SDL_FreeSurface(s);
    // Closing comes first in the test so that it happens even after a failed save, and its result
    // counts because buffered data may be written only then.
    return SDL_RWclose(out) == 0 && ok;
}

std::shared_ptr<BitmapData> SdlSnapshotRenderer::draw(DisplayObject& source, int w, int h, Color background) {
    ++count;
    // Without an area, a texture or readable pixels the caller still gets a bitmap in the
    // background colour, never null.
    if (w <= 0 || h <= 0) return std::make_shared<BitmapData>(std::max(w, 0), std::max(h, 0), background);
    SDL_Renderer* r = r_.sdl();
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return std::make_shared<BitmapData>(w, h, background);
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target);
    SDL_Color bg = colorOf(background, 1);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(r);
    // The source at its own scale, from the bitmap's top left corner.
    Renderer::Xf xf{-source.x, -source.y, 1, 1, 1};
    // A hidden or faded source is drawn as fully visible, and its own values are put back
    // afterwards.
    bool wasVisible = source.visible;
    double wasAlpha = source.alpha;
    source.visible = true;
    source.alpha = 1;
    r_.draw(source, xf);
    source.visible = wasVisible;
    source.alpha = wasAlpha;
    // Has to come before the old target is set again, as pixels are read from the current one.
    auto out = readPixels(r, w, h);
    SDL_SetRenderTarget(r, previous);
    SDL_DestroyTexture(target);
    if (!out) out = std::make_shared<BitmapData>(w, h, background);
    out->source = source.name;
    return out;
}

std::shared_ptr<BitmapData> SdlImageDecoder::decode(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return nullptr;
    auto b = std::make_shared<BitmapData>(c->w, c->h, 0);
    SDL_LockSurface(c);
    // Row by row, since the surface's rows may be padded while BitmapData's are not.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&b->pixels[size_t(y) * size_t(c->w)], static_cast<Uint8*>(c->pixels) + y * c->pitch,
                    size_t(c->w) * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    b->source = path;
    return b;
}

}  // namespace rt::sdl

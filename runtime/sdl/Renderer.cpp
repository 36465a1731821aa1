#include "sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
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

class Geometry {
public:
    explicit Geometry(SDL_Renderer* r) : r_(r) {}
    void tri(Pt a, Pt b, Pt c, SDL_Color col) {
        for (Pt p : {a, b, c}) v_.push_back(SDL_Vertex{{float(p.x), float(p.y)}, col, {0, 0}});
    }
    // A convex outline, filled as a fan.
    void fillConvex(const std::vector<Pt>& pts, SDL_Color col) {
        for (size_t i = 1; i + 1 < pts.size(); ++i) tri(pts[0], pts[i], pts[i + 1], col);
    }
    // Any simple outline, filled by ear clipping.
    void fillPolygon(std::vector<Pt> pts, SDL_Color col) {
        if (pts.size() < 3) return;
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
                    if (inside(pts[k], pts[ip], pts[ic], pts[in])) { ear = false; break; }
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
        double hw = std::max(width, 1.0) / 2;
        size_t n = closed ? pts.size() : pts.size() - 1;
        for (size_t i = 0; i < n; ++i) {
            Pt a = pts[i], b = pts[(i + 1) % pts.size()];
            double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            if (len <= 0) continue;
            double nx = -dy / len * hw, ny = dx / len * hw;
            // Extend by half the width so that joins close.
            double ex = dx / len * hw, ey = dy / len * hw;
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

std::vector<Pt> roundRectPoints(double x, double y, double w, double h, double rx, double ry) {
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    int seg = std::clamp(int((rx + ry) * 0.3), 3, 16);
    std::vector<Pt> pts;
    struct C { double cx, cy, a0; } corners[4] = {
        {x + w - rx, y + ry, -kPi / 2}, {x + w - rx, y + h - ry, 0}, {x + rx, y + h - ry, kPi / 2}, {x + rx, y + ry, kPi}};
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
void fillRoundRect(SDL_Renderer* r, double x0, double y0, double w, double h, double rx, double ry, SDL_Color c) {
    if (c.a == 0 || w <= 0 || h <= 0) return;
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    int top = int(std::lround(y0)), bottom = int(std::lround(y0 + h));
    int left = int(std::lround(x0)), right = int(std::lround(x0 + w));
    std::vector<SDL_Rect> rows;
    auto inset = [&](double yc) {
        double dy = 0;
        if (yc < y0 + ry) dy = (y0 + ry) - yc;
        else if (yc > y0 + h - ry) dy = yc - (y0 + h - ry);
        if (dy <= 0 || ry <= 0) return 0.0;
        double t = std::min(1.0, dy / ry);
        return rx - rx * std::sqrt(1 - t * t);
    };
    int bodyTop = ry > 0 ? int(std::ceil(y0 + ry - 0.5)) : top;
    int bodyBottom = ry > 0 ? int(std::floor(y0 + h - ry - 0.5)) + 1 : bottom;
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
    if (!rows.empty()) SDL_RenderFillRects(r, rows.data(), int(rows.size()));
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, const Pack& pack, TextEngine& text)
    : renderer_(renderer), pack_(pack), text_(text) {}

Renderer::~Renderer() {
    for (auto& [k, t] : images_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [k, d] : dataTextures_)
        if (d.texture) SDL_DestroyTexture(d.texture);
}

void Renderer::drawStage(Stage& stage, Color background) {
    SDL_Color bg = colorOf(background, 1);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer_);
    drawn_ = 0;
    Xf base;
    for (auto& c : stage.children()) draw(*c, base);
}

void Renderer::draw(DisplayObject& o, const Xf& p) {
    if (!o.visible) return;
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

void Renderer::drawShape(const Shape& s, const Xf& xf) {
    Geometry g(renderer_);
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
        double x0 = std::min(X(it.x), X(it.x + it.w)), y0 = std::min(Y(it.y), Y(it.y + it.h));
        double w = std::abs(xf.sx * it.w), h = std::abs(xf.sy * it.h);
        switch (it.type) {
        case ShapeItem::Type::Rect: {
            double rx = std::min(it.radius * std::abs(xf.sx), w / 2), ry = std::min(it.radius * std::abs(xf.sy), h / 2);
            if (rx > 0 && ry > 0) {
                pts = roundRectPoints(x0, y0, w, h, rx, ry);
                if (fill) {
                    g.flush();
                    fillRoundRect(renderer_, x0, y0, w, h, rx, ry, fc);
                }
            } else {
                pts = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
                if (fill) {
                    g.flush();
                    fillRoundRect(renderer_, x0, y0, w, h, 0, 0, fc);
                }
            }
            break;
        }
        case ShapeItem::Type::Ellipse:
            pts = ellipsePoints(x0 + w / 2, y0 + h / 2, w / 2, h / 2);
            if (fill) {
                g.flush();
                fillRoundRect(renderer_, x0, y0, w, h, w / 2, h / 2, fc);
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
    images_[key] = t;
    return t;
}

SDL_Texture* Renderer::dataTexture(const std::shared_ptr<BitmapData>& d) {
    auto it = dataTextures_.find(d.get());
    if (it != dataTextures_.end()) {
        if (it->second.data.lock() == d) return it->second.texture;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        dataTextures_.erase(it);
    }
    SDL_Texture* t = nullptr;
    if (d->width > 0 && d->height > 0) {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, d->width, d->height);
        if (t) {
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
    if (xf.sx < 0) { dst.x -= dst.w; flip |= SDL_FLIP_HORIZONTAL; }
    if (xf.sy < 0) { dst.y -= dst.h; flip |= SDL_FLIP_VERTICAL; }
    SDL_SetTextureAlphaMod(t, Uint8(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
    SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopyExF(r, t, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

void Renderer::drawBitmap(Bitmap& b, const Xf& xf) {
    SDL_Texture* t = b.data ? dataTexture(b.data) : (b.imageKey.empty() ? nullptr : imageTexture(b.imageKey));
    if (!t) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    double w = b.data ? b.data->width : (b.imageWidth > 0 ? b.imageWidth : tw);
    double h = b.data ? b.data->height : (b.imageHeight > 0 ? b.imageHeight : th);
    bool scaled = std::abs(std::abs(xf.sx) * w - tw) > 0.5 || std::abs(std::abs(xf.sy) * h - th) > 0.5;
    copyTexture(renderer_, t, xf, w, h, b.smoothing || scaled, xf.alpha);
}

void Renderer::drawText(TextField& t, const Xf& boxXf) {
    const auto& r = text_.render(t.def);
    Xf xf = boxXf;
    if (t.def.valign == TextVAlign::Middle && t.def.height > 0 && r.inkBottom > r.inkTop) {
        double dy = (t.def.height - (r.inkBottom - r.inkTop)) / 2 - r.inkTop;
        xf.ty += dy * xf.sy;
    }
    t.measuredW = r.textW;
    t.measuredH = r.textH;
    double colorAlpha = double((t.def.color >> 24) & 0xFF) / 255.0;

    // An input field draws inside its box only; an entry longer than the box
    // shows its end, where the caret is (its left part, for right-to-left text).
    bool baseRtl = false;
    bool field = t.def.input && t.def.width > 0;
    if (field || focus_ == &t) itemize(toU32(t.def.text), t.def.direction, baseRtl);
    double scrollX = field && !baseRtl && r.texW > t.def.width ? r.texW - t.def.width : 0;
    xf.tx -= scrollX * xf.sx;
    SDL_Rect oldClip{};
    bool hadClip = false;
    if (field) {
        hadClip = SDL_RenderIsClipEnabled(renderer_);
        if (hadClip) SDL_RenderGetClipRect(renderer_, &oldClip);
        double boxH = t.def.height > 0 ? t.def.height : std::max(double(r.texH), t.def.size * 1.2);
        double x0 = boxXf.tx, x1 = boxXf.tx + boxXf.sx * t.def.width;
        double y0 = boxXf.ty, y1 = boxXf.ty + boxXf.sy * boxH;
        SDL_Rect box{int(std::floor(std::min(x0, x1))), int(std::floor(std::min(y0, y1))), 0, 0};
        box.w = int(std::ceil(std::max(x0, x1))) - box.x;
        box.h = int(std::ceil(std::max(y0, y1))) - box.y;
        if (hadClip) SDL_IntersectRect(&box, &oldClip, &box);
        SDL_RenderSetClipRect(renderer_, &box);
    }
    if (r.texture) {
        bool scaled = std::abs(std::abs(xf.sx) - 1) > 1e-3 || std::abs(std::abs(xf.sy) - 1) > 1e-3;
        copyTexture(renderer_, r.texture, xf, r.texW, r.texH, scaled, xf.alpha * colorAlpha);
    }
    if (focus_ == &t) {
        // The caret after the text (before it, on the left, for right-to-left text).
        double boxW = std::max(double(r.texW), t.def.width);
        double start = t.def.align == TextAlign::Left ? 0
                       : t.def.align == TextAlign::Right ? boxW - r.textW
                                                         : (boxW - r.textW) / 2;
        double caretW = std::max(1.0, 2 * std::abs(xf.sx));
        double cx = baseRtl ? start : start + r.textW;
        if (field) cx = std::clamp(cx - scrollX, 0.0, std::max(0.0, t.def.width - caretW / std::abs(xf.sx))) + scrollX;
        double h = r.textH > 0 ? r.textH : t.def.size * 1.2;
        SDL_Color c = colorOf(t.def.color, xf.alpha);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_FRect caret{float(xf.tx + xf.sx * cx), float(xf.ty), float(caretW), float(h * std::abs(xf.sy))};
        SDL_RenderFillRectF(renderer_, &caret);
    }
    if (field) SDL_RenderSetClipRect(renderer_, hadClip ? &oldClip : nullptr);
}

void Renderer::endFrame() {
    text_.endFrame();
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
    if (bitmap.width <= 0 || bitmap.height <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned*>(bitmap.pixels.data()), bitmap.width,
                                                        bitmap.height, 32, bitmap.width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::shared_ptr<BitmapData> SdlSnapshotRenderer::draw(DisplayObject& source, int w, int h, Color background) {
    ++count;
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
    bool wasVisible = source.visible;
    double wasAlpha = source.alpha;
    source.visible = true;
    source.alpha = 1;
    r_.draw(source, xf);
    source.visible = wasVisible;
    source.alpha = wasAlpha;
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
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&b->pixels[size_t(y) * size_t(c->w)], static_cast<Uint8*>(c->pixels) + y * c->pitch,
                    size_t(c->w) * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    b->source = path;
    return b;
}

}  // namespace rt::sdl

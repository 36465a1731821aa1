/*
 * Keeps the display tree and answers where things are, what lies under a point and who hears an
 * event. A container owns its children through shared pointers, while each child points back with
 * a plain parent_, which the methods that add and remove children must keep in step. Positions are
 * an offset and a scale per level, with no rotation, so points are converted by walking the parent
 * chain. Bounds and hit tests build on that and on the ownBounds of each leaf. Text is stored as
 * UTF-8 and edited as code points through the two converters at the end.
 */
#include "core/DisplayObject.h"

#include <algorithm>
#include <cassert>

namespace rt {

// An empty rect adds nothing, so a union can be gathered starting from a default Rect without
// pulling in the point 0,0.
Rect Rect::united(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    double x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    double x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    // The root of a detached tree is not a Stage, so the cast then gives null.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

// Works from the object outwards, scaling before offsetting. A local x of 10 in a child at x 5,
// scale 2, is 25 in its parent; with that parent at 100, scale 0.5, it becomes 112.5.
Point DisplayObject::localToGlobal(Point p) const {
    for (const DisplayObject* o = this; o; o = o->parent_) {
        p.x = o->x + p.x * o->scaleX;
        p.y = o->y + p.y * o->scaleY;
    }
    return p;
}

Point DisplayObject::globalToLocal(Point p) const {
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* o = this; o; o = o->parent_) chain.push_back(o);
    // Undoes localToGlobal from the root inwards: 112.5 becomes (112.5 - 100) / 0.5 = 25, then (25
    // - 5) / 2 = 10. The order can't be swapped. A scale of 0 has no inverse, and that coordinate
    // becomes 0.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const DisplayObject* o = *it;
        p.x = o->scaleX != 0 ? (p.x - o->x) / o->scaleX : 0;
        p.y = o->scaleY != 0 ? (p.y - o->y) / o->scaleY : 0;
    }
    return p;
}

// Without a space the result is in global coordinates. An object with empty bounds gives a rect of
// no size at its own origin.
Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Rect r = localBounds();
    if (r.empty()) {
        Point p = localToGlobal({0, 0});
        if (space) p = space->globalToLocal(p);
        return {p.x, p.y, 0, 0};
    }
    Point a = localToGlobal({r.x, r.y});
    Point b = localToGlobal({r.x + r.w, r.y + r.h});
    if (space) {
        a = space->globalToLocal(a);
        b = space->globalToLocal(b);
    }
    // Two opposite corners are enough without rotation, but a negative scale can swap them, hence
    // the min and abs.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void DisplayObject::setWidth(double w) {
    Rect r = localBounds();
    // Measured from the unscaled bounds, so calls don't build on each other: content 50 wide set
    // to 100 gets scale 2, then set to 25 gets 0.5. Content without width keeps its scale.
    if (r.w > 0) scaleX = w / r.w;
}

void DisplayObject::setHeight(double h) {
    Rect r = localBounds();
    if (r.h > 0) scaleY = h / r.h;
}

DisplayObject* DisplayObject::hitTest(double sx, double sy) {
    if (!visible || !mouseEnabled) return nullptr;
    Rect r = ownBounds();
    if (r.empty()) return nullptr;
    Point p = globalToLocal({sx, sy});
    return r.contains(p.x, p.y) ? this : nullptr;
}

bool DisplayObject::dispatchEvent(Event& e) {
    if (!e.target) e.target = this;
    // The path is fixed before any handler runs: a handler that removes an
    // object from the tree does not change where this event goes.
    std::vector<std::shared_ptr<DisplayObject>> path;
    // The shared pointers also keep each object on the path alive while handlers run. The object
    // must already be owned by a shared_ptr, or shared_from_this throws.
    path.push_back(shared_from_this());
    if (e.bubbles)
        for (Container* p = parent_; p; p = p->parent_) path.push_back(p->shared_from_this());
    for (auto& o : path) {
        o->notifyListeners(e);
        if (e.propagationStopped()) break;
    }
    return !e.isDefaultPrevented();
}

// --- Container

Container::~Container() {
    // A child held elsewhere can outlive the container, and its parent_ would then dangle.
    for (auto& c : children_)
        if (c->parent_ == this) c->parent_ = nullptr;
}

void Container::addChild(DisplayPtr child) { addChildAt(std::move(child), children_.size()); }

void Container::addChildAt(DisplayPtr child, size_t index) {
    assert(child && child.get() != this);
    if (child->parent_) {
        if (child->parent_ == this) {
            auto it = std::find(children_.begin(), children_.end(), child);
            children_.erase(it);
        } else {
            // Leaving another parent goes through removeChild, so onRemoved runs; a move within
            // the same parent above doesn't call it.
            child->parent_->removeChild(child.get());
        }
    }
    // The index counts the list after the child was taken out: moving A to 2 in A, B, C gives B,
    // C, A. The clamp also covers addChild, whose size was taken before that removal.
    index = std::min(index, children_.size());
    child->parent_ = this;
    children_.insert(children_.begin() + long(index), std::move(child));
}

void Container::removeChild(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Holds the child through the erase, which may drop the last other reference. It is detached
    // before onRemoved runs, so the hook sees no parent.
    DisplayPtr keep = *it;
    children_.erase(it);
    keep->parent_ = nullptr;
    keep->onRemoved();
}

void Container::removeChildren() {
    // The list is taken away first, so the hooks find this container already empty and can't
    // disturb the loop.
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) {
        c->parent_ = nullptr;
        c->onRemoved();
    }
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return int(i);
    return -1;
}

DisplayObject* Container::getChildByName(const std::string& n) const {
    for (auto& c : children_)
        if (c->name == n) return c.get();
    return nullptr;
}

Rect Container::localBounds() const {
    Rect r = ownBounds();
    for (auto& c : children_) {
        Rect cb = c->localBounds();
        if (cb.empty()) continue;
        Rect placed{c->x + cb.x * c->scaleX, c->y + cb.y * c->scaleY, cb.w * c->scaleX, cb.h * c->scaleY};
        // A negative scale leaves the size negative: a child 40 wide at x 100 with scaleX -1 gives
        // x 100, w -40, turned here into x 60, w 40.
        if (placed.w < 0) {
            placed.x += placed.w;
            placed.w = -placed.w;
        }
        if (placed.h < 0) {
            placed.y += placed.h;
            placed.h = -placed.h;
        }
        r = r.united(placed);
    }
    return r;
}

DisplayObject* Container::hitTest(double sx, double sy) {
    if (!visible) return nullptr;
    for (size_t i = children_.size(); i-- > 0;) {
        DisplayObject* hit = children_[i]->hitTest(sx, sy);
        // The last child is asked first, and the first hit settles the answer: the child itself,
        // this container when mouseChildren is off, or null when mouseEnabled is off.
        if (hit) return mouseChildren && mouseEnabled ? hit : (mouseEnabled ? this : nullptr);
    }
    if (!mouseEnabled) return nullptr;
    Rect r = ownBounds();
    if (!r.empty()) {
        Point p = globalToLocal({sx, sy});
        if (r.contains(p.x, p.y)) return this;
    }
    return nullptr;
}

void Container::initialize() {
    pendingInit_ = false;
    // Children's first-frame work may change children_, so a copy is walked, and a child that has
    // since left or been initialized is passed over.
    auto copy = children_;
    for (auto& c : copy)
        if (c->pendingInit() && c->parent() == this) c->initialize();
}

void Container::onRemoved() {
    // Passes the removal down the whole subtree, which is how clips deep inside stop their audio.
    // The children stay attached to this container.
    auto copy = children_;
    for (auto& c : copy) c->onRemoved();
}

// --- leaves

Rect Shape::ownBounds() const {
    Rect r;
    for (auto& it : items) {
        Rect b;
        if (it.type == ShapeItem::Type::Line || it.type == ShapeItem::Type::Polygon) {
            if (it.points.size() < 2) continue;
            double x0 = it.points[0], x1 = x0, y0 = it.points[1], y1 = y0;
            for (size_t i = 0; i + 1 < it.points.size(); i += 2) {
                x0 = std::min(x0, it.points[i]);
                x1 = std::max(x1, it.points[i]);
                y0 = std::min(y0, it.points[i + 1]);
                y1 = std::max(y1, it.points[i + 1]);
            }
            // Points are x, y pairs in one flat list, and the stroke reaches half its width to
            // each side: a line from 0,0 to 10,0 with stroke 4 gives {-2, -2, 14, 4}.
            double hw = it.strokeWidth / 2;
            b = {x0 - hw, y0 - hw, x1 - x0 + 2 * hw, y1 - y0 + 2 * hw};
        } else {
            b = {it.x, it.y, it.w, it.h};
        }
        r = r.united(b);
    }
    return r;
}

Rect Bitmap::ownBounds() const {
    if (data) return {0, 0, double(data->width), double(data->height)};
    return {0, 0, double(imageWidth), double(imageHeight)};
}

void TextField::setText(const std::string& t) {
    if (def.text == t) return;
    def.text = t;
    // Counts real changes only; setting the same text again leaves it alone.
    ++revision_;
}

Rect TextField::ownBounds() const {
    double w = def.width > 0 ? def.width : measuredW;
    double h = def.height > 0 ? def.height : (measuredH > 0 ? measuredH : def.size * 1.4);
    // With neither a set nor a measured size, the box is estimated from the font size: "abcd" at
    // size 20 is 48 wide and 28 high. Code points are counted, not bytes.
    if (w <= 0) w = def.size * 0.6 * double(toU32(def.text).size());
    return {0, 0, w, h};
}

bool TextField::accepts(char32_t c) const {
    if (def.restrict.empty()) return true;
    std::u32string r = toU32(def.restrict);
    for (size_t i = 0; i < r.size(); ++i) {
        // A range needs a character on both sides of the dash, so in "0-9-" the first dash makes a
        // range and the last stands for itself.
        if (i + 2 < r.size() && r[i + 1] == U'-') {
            if (c >= r[i] && c <= r[i + 2]) return true;
            i += 2;
        } else if (r[i] == c) {
            return true;
        }
    }
    return false;
}

void TextField::typeText(const std::u32string& chars) {
    std::u32string cur = toU32(def.text);
    for (char32_t c : chars) {
        if (!accepts(c)) continue;
        // A refused character is skipped, but a full field ends the typing: with "12", restrict
        // "0-9" and maxChars 3, typing "a34" gives "123".
        if (def.maxChars > 0 && int(cur.size()) >= def.maxChars) break;
        cur.push_back(c);
    }
    setText(toUtf8(cur));
}

void TextField::backspace() {
    // Decoded first so that a whole code point goes, not the last byte of one.
    std::u32string cur = toU32(def.text);
    if (!cur.empty()) cur.pop_back();
    setText(toUtf8(cur));
}

// Reads the length from the lead byte's high bits, then adds six bits per following byte: C3 A9
// gives 3, then 3 << 6 | 0x29 = 0xE9. Malformed input yields U+FFFD instead of an error.
std::u32string toU32(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c >> 3) == 30) {
            cp = c & 0x07;
            n = 4;
        } else {
            ++i;
            out.push_back(0xFFFD);
            continue;
        }
        // Keeps the loop below from reading past the end; a sequence longer than what is left
        // becomes one U+FFFD and ends the decoding.
        if (i + n > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over the lead byte only, so the byte that broke the sequence is read afresh:
            // E2 41 42 gives U+FFFD, A, B.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Picks the shortest form by value, six bits to each following byte: 0x20AC becomes E2 82 AC.
std::string toUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out.push_back(char(c));
        else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace rt

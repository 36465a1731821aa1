#pragma once
// The display tree: objects with a place, a scale, an alpha and a visibility,
// containers with children in order, and the leaf kinds that draw something
// (shapes, texts, bitmaps). Positions are in the parent's units; the stage's
// units are those of the design canvas.
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Symbol.h"

namespace rt {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 && h <= 0; }
    bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    Rect united(const Rect& o) const;
};

class Container;
class Stage;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    ~DisplayObject() override = default;

    std::string name;
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double alpha = 1;
    bool visible = true;
    bool mouseEnabled = true;

    Container* parent() const { return parent_; }
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }

    // Bounds of what the object itself draws, in its own units (empty for
    // containers, whose bounds are those of their children).
    virtual Rect ownBounds() const { return {}; }
    // Bounds of the object and everything under it, in its own units.
    virtual Rect localBounds() const { return ownBounds(); }
    // Bounds in the coordinate space of `space` (the stage when null).
    Rect getBounds(const DisplayObject* space = nullptr) const;

    double width() const { return localBounds().w * scaleX; }
    double height() const { return localBounds().h * scaleY; }
    void setWidth(double w);
    void setHeight(double h);

    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    // The deepest visible, mouse-enabled object under the stage point, or null.
    virtual DisplayObject* hitTest(double stageX, double stageY);

    // Events bubble from here up the parent chain when they bubble.
    bool dispatchEvent(Event& e) override;

    // True until the object has run its first-frame work (clips only).
    bool pendingInit() const { return pendingInit_; }
    virtual void initialize() { pendingInit_ = false; }
    // Called when the object leaves the tree because its parent dropped it.
    virtual void onRemoved() {}

    const SymbolDef* symbol() const { return symbol_; }
    int placementIndex() const { return placementIndex_; }

protected:
    friend class Container;
    friend class Library;
    Container* parent_ = nullptr;
    const SymbolDef* symbol_ = nullptr;
    int placementIndex_ = -1;  // the timeline placement that made it, or -1
    bool pendingInit_ = false;
};

using DisplayPtr = std::shared_ptr<DisplayObject>;

class Container : public DisplayObject {
public:
    bool mouseChildren = true;
    // Children that outlive their container (held elsewhere) lose their parent.
    ~Container() override;

    void addChild(DisplayPtr child);
    void addChildAt(DisplayPtr child, size_t index);
    void removeChild(DisplayObject* child);
    void removeChildren();
    size_t numChildren() const { return children_.size(); }
    DisplayObject* getChildAt(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    DisplayPtr childPtrAt(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    int getChildIndex(const DisplayObject* child) const;
    const std::vector<DisplayPtr>& children() const { return children_; }

    // The first child with this instance name, or null.
    DisplayObject* getChildByName(const std::string& name) const;
    template <class T> T* child(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }

    Rect localBounds() const override;
    DisplayObject* hitTest(double stageX, double stageY) override;
    void onRemoved() override;
    // Runs the first-frame work of children still waiting for it.
    void initialize() override;

protected:
    std::vector<DisplayPtr> children_;
};

class Shape : public DisplayObject {
public:
    std::vector<ShapeItem> items;
    Rect ownBounds() const override;
};

class BitmapData {
public:
    BitmapData(int w, int h, unsigned fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    int width, height;
    std::vector<unsigned> pixels;  // 0xAARRGGBB, row by row
    unsigned at(int px, int py) const { return pixels[size_t(py) * size_t(width) + size_t(px)]; }
    std::string source;  // where it came from, for the trace
};

class Bitmap : public DisplayObject {
public:
    std::shared_ptr<BitmapData> data;
    std::string imageKey;  // a pack image drawn by the back end
    int imageWidth = 0, imageHeight = 0;
    bool smoothing = false;
    Rect ownBounds() const override;
};

class TextField : public DisplayObject {
public:
    TextDef def;
    const std::string& text() const { return def.text; }
    void setText(const std::string& t);
    bool isInput() const { return def.input; }
    // Restricts what the user may type: a list of characters and ranges ("0-9").
    void setRestrict(const std::string& r) { def.restrict = r; }
    // The most characters the user may type in (0: no limit).
    void setMaxChars(int n) { def.maxChars = n; }
    bool accepts(char32_t c) const;
    // Typing by the user: each character is tested against the restriction.
    void typeText(const std::u32string& chars);
    void backspace();
    // Sizes measured by the back end's text engine, if any.
    double measuredW = 0, measuredH = 0;
    unsigned revision() const { return revision_; }
    Rect ownBounds() const override;

private:
    unsigned revision_ = 0;
};

// A button: art in its children, taking taps as a whole (its children are not
// targets of their own).
class SimpleButton : public Container {
public:
    SimpleButton() { mouseChildren = false; }
};

class Stage : public Container {
public:
    int stageWidth = 750, stageHeight = 1334;
};

std::u32string toU32(const std::string& s);
std::string toUtf8(const std::u32string& s);

}  // namespace rt

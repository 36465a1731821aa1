/*
 * Turns the pack's symbol definitions into display objects. create() chooses the object by symbol
 * kind, and createPlaced() calls it and then applies one placement's name, position, scale and
 * index. A button's children go through createPlaced(), so nested symbols are built by recursion.
 * Objects come out with their first-frame work still pending.
 */
#include "core/Library.h"

#include "core/Runtime.h"

namespace rt {

const ClassRegistry::Factory* ClassRegistry::find(const std::string& className) const {
    auto it = factories_.find(className);
    return it == factories_.end() ? nullptr : &it->second;
}

DisplayPtr Library::create(const std::string& symbolId) const {
    const SymbolDef* def = pack_.symbol(symbolId);
    if (!def) return nullptr;
    DisplayPtr out;
    switch (def->kind) {
    case SymbolKind::Clip: {
        ClipInit init{def, const_cast<Library*>(this)};
        // The first match wins: class name, then symbol id, then track kind. A class name nobody
        // registered falls through to the id, and a clip that matches nothing becomes a plain
        // MovieClip.
        const ClassRegistry::Factory* f = nullptr;
        if (!def->className.empty()) f = registry_.find(def->className);
        if (!f) f = registry_.find(def->id);
        if (!f && def->track)
            f = registry_.find(def->track->kind == TrackKind::Recitation ? ClassRegistry::kRecitationTrack
                                                                         : ClassRegistry::kIndicatorTrack);
        std::shared_ptr<MovieClip> clip = f ? (*f)(init) : std::make_shared<MovieClip>(init);
        out = clip;
        break;
    }
    case SymbolKind::Button: {
        auto b = std::make_shared<SimpleButton>();
        for (size_t i = 0; i < def->children.size(); ++i) {
            // The index is the child's place in the definition, not among those built: if the
            // second of three symbols is unknown, the others keep indices 0 and 2.
            auto c = createPlaced(def->children[i], int(i));
            if (c) b->addChild(c);
        }
        out = b;
        break;
    }
    case SymbolKind::Shape: {
        auto s = std::make_shared<Shape>();
        s->items = def->shapes;
        out = s;
        break;
    }
    case SymbolKind::Text: {
        auto t = std::make_shared<TextField>();
        t->def = def->text;
        out = t;
        break;
    }
    case SymbolKind::Image: {
        auto b = std::make_shared<Bitmap>();
        b->imageKey = def->image;
        auto it = pack_.images.find(def->image);
        // An image absent from the pack still yields a Bitmap with its key; only the size is left
        // unset.
        if (it != pack_.images.end()) {
            b->imageWidth = it->second.width;
            b->imageHeight = it->second.height;
        }
        b->smoothing = true;
        out = b;
        break;
    }
    }
    out->symbol_ = def;
    out->pendingInit_ = true;
    return out;
}

DisplayPtr Library::createPlaced(const Placement& p, int index) const {
    DisplayPtr o = create(p.symbol);
    if (!o) return nullptr;
    o->name = p.name;
    o->x = p.x;
    o->y = p.y;
    o->scaleX = p.scaleX;
    o->scaleY = p.scaleY;
    o->alpha = p.alpha;
    o->visible = p.visible;
    o->placementIndex_ = index;
    return o;
}

}  // namespace rt

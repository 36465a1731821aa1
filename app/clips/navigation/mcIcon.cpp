/*
 * Swaps a placeholder child for an image loader at construction, then on frame 1 wires the loader
 * and starts the load. The completion handler sizes the result.
 */
#include "clips/navigation/mcIcon.h"

#include "AppClasses.h"

mcIcon::mcIcon(const rt::ClipInit& init) : MovieClip(init) {
    if (const auto* s = symbol(); s && s->props.is_object()) {
        auto it = s->props.find("source");
        if (it != s->props.end() && it->is_string()) source = it->get<std::string>();
    }
    pic = std::make_shared<rt::ImageLoader>();
    pic->name = "pic";
    int index = -1;
    if (auto* marker = getChildByName("pic")) {
        pic->x = marker->x;
        pic->y = marker->y;
        // Read before the marker is removed, so the picture takes over its slot in the stacking
        // order. With no marker it stays -1 and the picture is added last.
        index = getChildIndex(marker);
        removeChild(marker);
    }
    if (index >= 0) addChildAt(pic, size_t(index));
    else addChild(pic);
    addFrameScript(1, [this] { frame1(); });
}

void mcIcon::frame1() {
    pic->addEventListener(rt::EventType::COMPLETE, this, &mcIcon::loadComplete);
    pic->addEventListener(rt::EventType::IO_ERROR, this, &mcIcon::ioComplete);
    pic->addEventListener(rt::EventType::SECURITY_ERROR, this, &mcIcon::ioComplete);
    // The listeners are attached before this, so the outcome cannot be missed. An empty source
    // starts no load.
    if (!source.empty()) pic->load(source);
}

void mcIcon::loadComplete(rt::Event&) {
    pic->scaleX = pic->scaleY = 1;  // size the picture itself, not a former one
    pic->setWidth(kSize);
    pic->setHeight(kSize);
    if (auto* bitmap = pic->content()) bitmap->smoothing = true;
}

void mcIcon::ioComplete(rt::Event&) {}

TIRAVEL_REGISTER(mcIcon);

/*
 * Decides on frame 1 whether the button shows, copies the link from Constants and wires the tap
 * that opens it.
 */
#include "clips/navigation/mcPlus.h"

#include "AppClasses.h"
#include "Constants.h"
#include "core/Runtime.h"
#include "utils/LinkOpener.h"

mcPlus::mcPlus(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { frame1(); });
}

// The result follows the build flag alone; the platform is ignored.
bool mcPlus::shownOn(bool isGooglePlayStore, const std::string& /*platform*/) { return isGooglePlayStore; }

void mcPlus::frame1() {
    visible = shownOn(Constants::isGooglePlayStore, rt::Runtime::current().platform().platform());
    strURLAll = Constants::strMoreApps;
    // Wired whether or not the clip is visible.
    if (auto* b = getChildByName("btnOtherIslamicApps")) b->addEventListener(rt::EventType::TAP, this, &mcPlus::otherApps);
}

void mcPlus::otherApps(rt::Event&) { LinkOpener::open(strURLAll, "_blank"); }

TIRAVEL_REGISTER(mcPlus);

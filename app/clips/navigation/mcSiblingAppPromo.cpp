/*
 * Sets the clip's visibility on frame 1 and wires its button to open the promoted app's link.
 */
#include "clips/navigation/mcSiblingAppPromo.h"

#include "AppClasses.h"
#include "Constants.h"
#include "core/Runtime.h"
#include "utils/LinkOpener.h"

mcSiblingAppPromo::mcSiblingAppPromo(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { frame1(); });
}

// The result follows the build flag alone; the platform is ignored.
bool mcSiblingAppPromo::shownOn(bool isGooglePlayStore, const std::string& /*platform*/) { return isGooglePlayStore; }

void mcSiblingAppPromo::frame1() {
    visible = shownOn(Constants::isGooglePlayStore, rt::Runtime::current().platform().platform());
    if (auto* b = getChildByName("btn")) b->addEventListener(rt::EventType::TAP, this, &mcSiblingAppPromo::openSiblingApp);
}

// The link is read from Constants at the tap, not kept in the clip.
void mcSiblingAppPromo::openSiblingApp(rt::Event&) { LinkOpener::open(Constants::APP_SIBLING_PROMO, "_blank"); }

TIRAVEL_REGISTER(mcSiblingAppPromo);

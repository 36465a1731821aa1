/*
 * Sets the clip's visibility on frame 1 by platform and wires the button that opens the link from
 * Constants.
 */
#include "clips/navigation/paraApps.h"

#include "AppClasses.h"
#include "Constants.h"
#include "core/Runtime.h"
#include "utils/LinkOpener.h"

paraApps::paraApps(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { frame1(); });
}

// The comparison is exact and case-sensitive, so any other platform name shows the clip. The build
// flag is ignored.
bool paraApps::shownOn(bool /*isGooglePlayStore*/, const std::string& platform) { return platform != "iOS"; }

void paraApps::frame1() {
    visible = shownOn(Constants::isGooglePlayStore, rt::Runtime::current().platform().platform());
    if (auto* b = getChildByName("btnParaApps")) b->addEventListener(rt::EventType::TAP, this, &paraApps::subscribeHandler);
}

void paraApps::subscribeHandler(rt::Event&) { LinkOpener::open(Constants::strParaApps, "_blank"); }

TIRAVEL_REGISTER(paraApps);

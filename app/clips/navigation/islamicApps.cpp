/*
 * Listens on the inner button from the first frame and opens the link for the current platform,
 * which is worked out at the tap.
 */
#include "clips/navigation/islamicApps.h"

#include "AppClasses.h"
#include "Constants.h"
#include "core/Runtime.h"
#include "utils/LinkOpener.h"

// The match is exact: any name other than "Android" gets the iOS link.
std::string islamicApps::linkFor(const std::string& platform) {
    return platform == "Android" ? Constants::strMoreApps : Constants::strMoreApps_IOS;
}

islamicApps::islamicApps(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { frame1(); });
}

bool islamicApps::shownOn(bool /*isGooglePlayStore*/, const std::string& /*platform*/) { return true; }

void islamicApps::frame1() {
    visible = shownOn(Constants::isGooglePlayStore, rt::Runtime::current().platform().platform());
    // Without the button the clip still shows but takes no taps.
    if (auto* b = getChildByName("btnIslamicApps")) b->addEventListener(rt::EventType::TAP, this, &islamicApps::subscribeHandler);
}

void islamicApps::subscribeHandler(rt::Event&) { LinkOpener::open(linkFor(rt::Runtime::current().platform().platform()), "_blank"); }

TIRAVEL_REGISTER(islamicApps);

/*
 * Makes the whole clip one tap target that quits the app, and sets its visibility once, on the
 * first frame, from the platform name.
 */
#include "clips/navigation/CloseClip.h"

#include "AppClasses.h"
#include "Constants.h"
#include "core/Runtime.h"

CloseClip::CloseClip(const rt::ClipInit& init) : MovieClip(init) {
    buttonMode = true;
    addFrameScript(1, [this] { frame1(); });
}

// The store flag plays no part: "iOS" gives false and every other name true.
bool CloseClip::shownOn(bool /*isGooglePlayStore*/, const std::string& platform) { return platform != "iOS"; }

void CloseClip::frame1() {
    addEventListener(rt::EventType::TAP, this, &CloseClip::closeHnadler);
    visible = shownOn(Constants::isGooglePlayStore, rt::Runtime::current().platform().platform());
}

void CloseClip::closeHnadler(rt::Event&) { rt::Runtime::current().platform().exitApp(); }

TIRAVEL_REGISTER(CloseClip);

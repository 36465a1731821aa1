/*
 * Builds the subscribe link at construction, and on frame 1 sets the visibility and wires the
 * button that opens it.
 */
#include "clips/navigation/mcYouTube.h"

#include "AppClasses.h"
#include "Constants.h"
#include "core/Runtime.h"
#include "utils/LinkOpener.h"

const std::string mcYouTube::kSubscribeQuery = "view_as=subscriber&sub_confirmation=1";

mcYouTube::mcYouTube(const rt::ClipInit& init) : MovieClip(init) {
    // Built once per clip, so the channel address must be set in Constants before the clip is
    // made; a later change is not picked up.
    strURL = LinkOpener::withQuery(Constants::YOUTUBE_CHANNEL, kSubscribeQuery);
    addFrameScript(1, [this] { frame1(); });
}

bool mcYouTube::shownOn(bool /*isGooglePlayStore*/, const std::string& /*platform*/) { return true; }

void mcYouTube::frame1() {
    visible = shownOn(Constants::isGooglePlayStore, rt::Runtime::current().platform().platform());
    if (auto* b = getChildByName("btnYoutube")) b->addEventListener(rt::EventType::TAP, this, &mcYouTube::subscribeHandler);
}

void mcYouTube::subscribeHandler(rt::Event&) { LinkOpener::open(strURL, "_blank"); }

TIRAVEL_REGISTER(mcYouTube);

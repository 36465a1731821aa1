/*
 * Fills the app's static settings from the build settings and adjusts four of them for iOS. The
 * Android values are in place from static initialisation; constructing a Constants overwrites them
 * when the platform says iOS, and reset undoes that. The const fields keep one value for the whole
 * run.
 */
#include "Constants.h"

#include "BuildSettings.h"
#include "core/Runtime.h"

namespace {
std::string androidStoreLink() { return std::string(settings::GOOGLE_PLAY_DETAILS) + "?id=" + settings::ANDROID_ID; }
}  // namespace

std::string Constants::SHARED_OBJ_NAME = "tiravel_free1";
const std::string Constants::SHARED_OBJ_NAME_IOS = "tiravel_free1";
const std::string Constants::strAppName = "Tiravel with Audio";
std::string Constants::strApplicationURL = androidStoreLink();
const std::string Constants::strApplicationURL_IOS = std::string(settings::APP_STORE_APP_PREFIX) + settings::APPID;
// Composed once from the Android link, so the description names the Android
// store on both platforms.
const std::string Constants::strDescription =
    "Tiravel Basic Qurani Qaida for Kids. It is with audio for each words.Get it at " + androidStoreLink();
const std::string Constants::APPID = settings::APPID;
const std::string Constants::ANDROID_ID = settings::ANDROID_ID;
std::string Constants::FB_APPS_URL = settings::FB_APPS_URL;
std::string Constants::strMoreApps = settings::MORE_APPS;
const std::string Constants::strMoreApps_IOS = settings::MORE_APPS_IOS;
const std::string Constants::strParaApps = settings::PARA_APPS;
const std::string Constants::APP_SIBLING_PROMO = settings::APP_SIBLING_PROMO;
const bool Constants::isGooglePlayStore = settings::IS_GOOGLE_PLAY_STORE;
const std::string Constants::GO_TO_CREDITS = "GO_TO_CREDITS";
const std::string Constants::CONTACT_MAIL = settings::CONTACT_MAIL;
const std::string Constants::YOUTUBE_CHANNEL = settings::YOUTUBE_CHANNEL;
const std::string Constants::PAYPAL_WEBSCR = settings::PAYPAL_WEBSCR;
const std::string Constants::PAYPAL_HOSTED_BUTTON_ID = settings::PAYPAL_HOSTED_BUTTON_ID;

Constants::Constants() {
    // Without a current runtime the name is empty, so the Android values stay.
    std::string platform = rt::Runtime::hasCurrent() ? rt::Runtime::current().platform().platform() : "";
    if (platform == "iOS") {
        SHARED_OBJ_NAME = SHARED_OBJ_NAME_IOS;
        strMoreApps = strMoreApps_IOS;
        strApplicationURL = strApplicationURL_IOS;
        // On iOS this field and strMoreApps end up with the same link.
        FB_APPS_URL = strMoreApps_IOS;
    }
}

// Restores just the four fields the constructor can change. The values repeat the definitions
// above, so a changed default must be changed in both places.
void Constants::reset() {
    SHARED_OBJ_NAME = "tiravel_free1";
    strApplicationURL = androidStoreLink();
    FB_APPS_URL = settings::FB_APPS_URL;
    strMoreApps = settings::MORE_APPS;
}

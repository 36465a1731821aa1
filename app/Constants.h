#pragma once
// The app's build configuration. Constructed once at start-up, before the
// settings store is first opened; on iOS the constructor swaps in the iOS
// values. Everything else reads the fields directly.
#include <string>

class Constants {
public:
    // Applies the iOS values when the platform answers "iOS".
    Constants();
    // Puts every field back to its build value (tests, and a fresh start).
    static void reset();

    static std::string SHARED_OBJ_NAME;
    static const std::string SHARED_OBJ_NAME_IOS;
    static const std::string strAppName;
    static std::string strApplicationURL;
    static const std::string strApplicationURL_IOS;
    static const std::string strDescription;  // composed from the Android store link
    static const std::string APPID;
    static const std::string ANDROID_ID;
    static std::string FB_APPS_URL;
    static std::string strMoreApps;
    static const std::string strMoreApps_IOS;
    static const std::string strParaApps;
    static const std::string APP_SIBLING_PROMO;
    static const bool isGooglePlayStore;
    static const std::string GO_TO_CREDITS;
    static constexpr int STAGE_WIDTH = 750;
    static constexpr int STAGE_HEIGHT = 1334;

    // The maker's contact address and the donation settings.
    static const std::string CONTACT_MAIL;
    static const std::string YOUTUBE_CHANNEL;
    static const std::string PAYPAL_WEBSCR;
    static const std::string PAYPAL_HOSTED_BUTTON_ID;
};

#pragma once
// The more-apps button: opens the maker's list of apps (its store page on
// platforms other than Android).
#include <string>

#include "core/Clip.h"
#include "core/Event.h"

class islamicApps : public rt::MovieClip {
public:
    explicit islamicApps(const rt::ClipInit& init);

    // Whether the clip shows in a build with that flag, on that platform.
    // Always shown.
    static bool shownOn(bool isGooglePlayStore, const std::string& platform);

    void subscribeHandler(rt::Event& e);

    // The link a tap opens on that platform.
    static std::string linkFor(const std::string& platform);

private:
    void frame1();
};

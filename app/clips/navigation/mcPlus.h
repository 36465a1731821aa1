#pragma once
// The other-apps button: opens the maker's list of apps.
#include <string>

#include "core/Clip.h"
#include "core/Event.h"

class mcPlus : public rt::MovieClip {
public:
    explicit mcPlus(const rt::ClipInit& init);

    // Whether the clip shows in a build with that flag, on that platform.
    // Shown only in a Google Play build.
    static bool shownOn(bool isGooglePlayStore, const std::string& platform);

    void otherApps(rt::Event& e);

    // The link, read from the settings on the first frame.
    std::string strURLAll;

private:
    void frame1();
};

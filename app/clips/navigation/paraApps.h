#pragma once
// The para-apps button: opens the maker's page of Quran-part apps.
#include <string>

#include "core/Clip.h"
#include "core/Event.h"

class paraApps : public rt::MovieClip {
public:
    explicit paraApps(const rt::ClipInit& init);

    // Whether the clip shows in a build with that flag, on that platform.
    // Hidden on iOS.
    static bool shownOn(bool isGooglePlayStore, const std::string& platform);

    void subscribeHandler(rt::Event& e);

private:
    void frame1();
};

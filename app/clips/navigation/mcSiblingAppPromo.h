#pragma once
// The promotion of another app of the maker, in its store.
#include <string>

#include "core/Clip.h"
#include "core/Event.h"

class mcSiblingAppPromo : public rt::MovieClip {
public:
    explicit mcSiblingAppPromo(const rt::ClipInit& init);

    // Whether the clip shows in a build with that flag, on that platform.
    // Shown only in a Google Play build.
    static bool shownOn(bool isGooglePlayStore, const std::string& platform);

    void openSiblingApp(rt::Event& e);

private:
    void frame1();
};

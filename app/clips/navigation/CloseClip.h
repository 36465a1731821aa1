#pragma once
// The exit button: a tap anywhere on it quits the app at once (every setting
// is already saved when it changes). Phones whose platform has no quitting
// (iOS) do not show it.
#include <string>

#include "core/Clip.h"
#include "core/Event.h"

class CloseClip : public rt::MovieClip {
public:
    explicit CloseClip(const rt::ClipInit& init);

    // Whether the clip shows in a build with that flag, on that platform.
    static bool shownOn(bool isGooglePlayStore, const std::string& platform);

    void closeHnadler(rt::Event& e);

private:
    void frame1();
};

#pragma once
// The video-channel button: opens the maker's channel, asking to subscribe.
#include <string>

#include "core/Clip.h"
#include "core/Event.h"

class mcYouTube : public rt::MovieClip {
public:
    explicit mcYouTube(const rt::ClipInit& init);

    // Whether the clip shows in a build with that flag, on that platform.
    // Always shown.
    static bool shownOn(bool isGooglePlayStore, const std::string& platform);

    void subscribeHandler(rt::Event& e);

    // The channel page with the subscribe query, set on construction.
    std::string strURL;
    static const std::string kSubscribeQuery;

private:
    void frame1();
};

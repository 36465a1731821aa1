#include "clips/links/LinkClip.h"

#include <array>

#include "AppClasses.h"
#include "Constants.h"
#include "core/Runtime.h"
#include "utils/LinkOpener.h"

namespace {

const char* const kIOS = "iOS";

// What each link clip shows and opens. On iOS Constants has already put the
// iOS value into strMoreApps.
const std::array<LinkClip::Kind, 6> kKinds = {{
    // The maker's list of apps: its store page on every platform but Android.
    {"islamicApps", "btnIslamicApps", LinkClip::Shown::Always,
     [](const std::string& p) { return p == "Android" ? Constants::strMoreApps : Constants::strMoreApps_IOS; }},
    // The store page of another app of the maker.
    {"mcSiblingAppPromo", "btn", LinkClip::Shown::OnGooglePlayStore,
     [](const std::string&) { return Constants::APP_SIBLING_PROMO; }},
    // The maker's list of apps, read from the settings on the first frame.
    {"mcPlus", "btnOtherIslamicApps", LinkClip::Shown::OnGooglePlayStore,
     [](const std::string&) { return Constants::strMoreApps; }},
    // The maker's video channel, asking the viewer to subscribe.
    {"mcYouTube", "btnYoutube", LinkClip::Shown::Always,
     [](const std::string&) {
         return LinkOpener::withQuery(Constants::YOUTUBE_CHANNEL, "view_as=subscriber&sub_confirmation=1");
     }},
    // The maker's page of Quran-part apps.
    {"paraApps", "btnParaApps", LinkClip::Shown::NotOnIOS, [](const std::string&) { return Constants::strParaApps; }},
    // The exit button (platforms whose apps cannot quit do not show it).
    {"CloseClip", "", LinkClip::Shown::NotOnIOS, nullptr},
}};

[[maybe_unused]] const bool kLinksRegistered = [] {
    for (const auto& k : kKinds)
        app::AppClasses::addFactory(k.className,
                                    [&k](const rt::ClipInit& init) { return std::make_shared<LinkClip>(init, k); });
    return true;
}();

}  // namespace

const LinkClip::Kind* LinkClip::kindOf(const std::string& className) {
    for (const auto& k : kKinds)
        if (className == k.className) return &k;
    return nullptr;
}

LinkClip::LinkClip(const rt::ClipInit& init, const Kind& kind) : MovieClip(init), kind_(kind) {
    if (!*kind_.button) buttonMode = true;
    addFrameScript(1, [this] { frame1(); });
}

void LinkClip::frame1() {
    const std::string platform = rt::Runtime::current().platform().platform();
    switch (kind_.shown) {
    case Shown::Always: visible = true; break;
    case Shown::OnGooglePlayStore: visible = Constants::isGooglePlayStore; break;
    case Shown::NotOnIOS: visible = platform != kIOS; break;
    }
    if (kind_.link) link_ = kind_.link(platform);
    rt::DisplayObject* target = *kind_.button ? getChildByName(kind_.button) : this;
    if (!target) return;
    if (kind_.link) target->addEventListener(rt::EventType::TAP, this, &LinkClip::tapHandler);
    else target->addEventListener(rt::EventType::TAP, this, &LinkClip::closeHnadler);
}

void LinkClip::tapHandler(rt::Event&) { LinkOpener::open(link_, "_blank"); }

void LinkClip::closeHnadler(rt::Event&) { rt::Runtime::current().platform().exitApp(); }

#include "clips/labels/LabelClip.h"

#include <array>

#include "AppClasses.h"
#include "Tiravel.h"

LabelClip::LabelClip(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] {
        stop();
        gotoAndStop(Tiravel::lang);
    });
}

namespace {
// The label clips of the book, by the class names the content gives them.
constexpr std::array kLabelClasses = {
    "AEIN_TXT_h",           // the caption about the letter ain on a lesson page
    "excercise",            // a lesson page's exercise heading (a caption and the child mcHead)
    "lblBookmarkThisPage",  // the invitation beside the bookmark controls
    "mcNext",               // the main screen's next-page control (button btnNext)
    "mcOurWork",            // the credits overlay's buttons: btnOurWork,
    "mcRateUs",             //   btnRateUs,
    "mcSendFeedback",       //   btnSendFeedback,
    "mcShareToFriends",     //   btnShareToFriends
    "tiravelheading2",      // the app's heading
};
[[maybe_unused]] const bool kLabelsRegistered = [] {
    app::AppClasses::add<LabelClip>("LabelClip");
    for (const char* n : kLabelClasses) app::AppClasses::add<LabelClip>(n);
    return true;
}();
}  // namespace

/*
 * Passes the app's share text and picture to the platform's share sheet, and messages to its mail
 * composer. Both entry points return quietly when no runtime is current or the platform reports no
 * sharing support. What the platform calls throw ends in debug output.
 */
#include "utils/ShareCoding.h"

#include <exception>

#include "Constants.h"
#include "core/Runtime.h"

namespace {
// A share or mail service that fails must not take the app down; the user
// is told nothing, the debug output says what happened.
template <class F> void guarded(const char* what, F&& f) {
    // The handlers use the current runtime unchecked, so callers must test hasCurrent() first.
    try {
        f();
    } catch (const std::exception& e) {
        rt::Runtime::current().debug(std::string("ERROR ") + what + "::" + e.what());
    } catch (...) {
        rt::Runtime::current().debug(std::string("ERROR ") + what + "::unknown error");
    }
}
}  // namespace

std::string ShareCoding::shareText() {
    return Constants::strAppName + " - A good app on play store!" + Constants::strDescription + ", Play '" +
           Constants::strAppName + "'";
}

void ShareCoding::shareGenericMessageWithImage(std::shared_ptr<rt::BitmapData> picture) {
    if (!rt::Runtime::hasCurrent()) return;
    auto& platform = rt::Runtime::current().platform();
    guarded("share", [&] {
        if (!platform.shareSupported()) return;
        platform.share(shareText(), std::move(picture), Constants::strApplicationURL);
    });
}

void ShareCoding::showEmailComposer(const std::string& subject, const std::string& body) {
    if (!rt::Runtime::hasCurrent()) return;
    auto& platform = rt::Runtime::current().platform();
    guarded("mail", [&] {
        // Mail hangs on the same support check as the share sheet.
        if (!platform.shareSupported()) return;
        platform.composeMail(Constants::CONTACT_MAIL, subject, body, "", "", {}, true);
    });
}

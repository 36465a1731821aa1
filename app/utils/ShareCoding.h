#pragma once
// The share sheet and the e-mail composer, through the platform services.
#include <memory>
#include <string>

namespace rt {
class BitmapData;
}

class ShareCoding {
public:
    // The text shared with the app's picture and store link.
    static std::string shareText();
    // Opens the share sheet with the share text, the picture and the store
    // link, when the device can share; otherwise does nothing.
    static void shareGenericMessageWithImage(std::shared_ptr<rt::BitmapData> picture);
    // Opens the e-mail composer on a message to the maker's contact address,
    // when the device can; otherwise does nothing.
    static void showEmailComposer(const std::string& subject, const std::string& body);
};

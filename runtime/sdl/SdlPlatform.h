#pragma once
// The phone platform's services on the desktop. Where the desktop has no
// equal (share sheet, mail composer, rating prompt) the nearest honest thing
// is done and the trace says so: a share writes its text, picture and link to
// a folder and the text to the clipboard; a mail opens a mailto: link; the
// rating prompt opens the store page. Headless runs never open links: they
// only trace them.
#include <functional>
#include <map>
#include <string>

#include "core/Platform.h"
#include "sdl/TraceLog.h"

namespace rt::sdl {

struct PlatformOptions {
    bool headless = false;
    std::string platform;  // "iOS" or "Android" to answer so; empty: SDL's own name
    std::string shareDir;  // where shares are written
};

class SdlPlatform : public PlatformServices {
public:
    SdlPlatform(TraceLog& trace, PlatformOptions options);

    void openURL(const std::string& url, const std::string& target) override;
    std::string platform() const override;
    void keepAwake(bool on) override;
    void exitApp() override;
    void setTouchPointInput() override;
    void setShowAllScaling() override;
    void showKeyboard(bool show) override;
    bool nativeCoreAvailable() const override { return true; }
    void initNativeCore() override;
    bool shareSupported() const override { return true; }
    void share(const std::string& text, std::shared_ptr<BitmapData> picture, const std::string& link) override;
    void composeMail(const std::string& to, const std::string& subject, const std::string& body, const std::string& cc,
                     const std::string& bcc, const std::vector<std::string>& attachments, bool html) override;

    bool exitRequested() const { return exit_; }
    bool keyboardShown() const { return keyboard_; }
    const PlatformOptions& options() const { return options_; }
    // Replaces the system's link opener (tests); returns 0 on success.
    void setOpener(std::function<int(const std::string&)> opener) { opener_ = std::move(opener); }

private:
    TraceLog& trace_;
    PlatformOptions options_;
    bool exit_ = false;
    bool keyboard_ = false;
    std::function<int(const std::string&)> opener_;
};

// RFC 3986 percent-encoding: unreserved characters stay, every other byte
// becomes %XX; `keep` lists further characters that stay.
std::string percentEncode(const std::string& s, const std::string& keep = "");
// A mailto: link with the address, and subject, body, cc and bcc as query.
std::string mailtoLink(const std::string& to, const std::string& subject, const std::string& body,
                       const std::string& cc = "", const std::string& bcc = "");

struct RatingOptions {
    std::string storeName = "tiravel_rating";  // the settings store of the counts
    std::string googlePlayDetails = "https://play.google.com/store/apps/details";
    std::string appStorePrefix = "https://apps.apple.com/app/id";
    std::function<double()> nowSeconds;  // the wall clock; tests set it
};

// Counts launches in a settings store and prompts, by opening the store page,
// when the launches reach the threshold and the reminder days have passed
// since the last prompt.
class DesktopRating : public RatingService {
public:
    // The stored count of launches never goes past this.
    static constexpr int kMaxLaunches = 1000000;

    DesktopRating(PlatformServices& platform, TraceLog& trace, RatingOptions options = {});

    bool isSupported() const override { return true; }
    std::string installerStore() const override;
    void setApplicationId(const std::string& platformImpl, const std::string& id) override;
    void retrieveApplicationId(std::function<void(const std::string&)> onId) override;
    void setLaunchesUntilPrompt(int n) override;
    void setDaysUntilReminder(int n) override;
    void applicationLaunched() override;
    void showRatingDialog() override;

    // The store page the prompt opens.
    std::string storePage() const;
    int launches() const { return launches_; }

private:
    double now() const;
    PlatformServices& platform_;
    TraceLog& trace_;
    RatingOptions options_;
    std::string id_;
    int launchesUntilPrompt_ = 5;
    int daysUntilReminder_ = 7;
    int launches_ = 0;
};

}  // namespace rt::sdl

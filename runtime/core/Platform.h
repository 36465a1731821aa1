#pragma once
// Services of the phone platform that the app asks for. The SDL back end
// implements them for the desktop; tests use the recording fakes below.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DisplayObject.h"

namespace rt {

class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    // Opens a link in a window target ("_blank", "_top"); may throw on failure.
    virtual void openURL(const std::string& url, const std::string& target) = 0;
    // "iOS", "Android", or the desktop's own name.
    virtual std::string platform() const = 0;
    virtual void keepAwake(bool on) = 0;
    virtual void exitApp() = 0;
    virtual void setTouchPointInput() = 0;
    virtual void setShowAllScaling() = 0;
    virtual void showKeyboard(bool show) = 0;
    // The core of the native services (share, mail, rating); may throw.
    virtual bool nativeCoreAvailable() const = 0;
    virtual void initNativeCore() = 0;
    // Share sheet and mail composer.
    virtual bool shareSupported() const = 0;
    virtual void share(const std::string& text, std::shared_ptr<BitmapData> picture, const std::string& link) = 0;
    virtual void composeMail(const std::string& to, const std::string& subject, const std::string& body,
                             const std::string& cc, const std::string& bcc, const std::vector<std::string>& attachments,
                             bool html) = 0;
};

// The app-rating prompt service: counts launches and prompts on its own, or
// on demand.
class RatingService {
public:
    virtual ~RatingService() = default;
    virtual bool isSupported() const = 0;
    virtual std::string installerStore() const = 0;  // "apple" or "google"
    virtual void setApplicationId(const std::string& platformImpl, const std::string& id) = 0;
    // Asks for the app's id; the answer comes through the callback.
    virtual void retrieveApplicationId(std::function<void(const std::string&)> onId) = 0;
    virtual void setLaunchesUntilPrompt(int n) = 0;
    virtual void setDaysUntilReminder(int n) = 0;
    virtual void applicationLaunched() = 0;
    virtual void showRatingDialog() = 0;
};

// Draws a display object into a bitmap; the back end's renderer does it.
class SnapshotRenderer {
public:
    virtual ~SnapshotRenderer() = default;
    // A w x h bitmap filled with `background`, with `source` drawn at its own
    // scale, clipped to (0, 0, w, h).
    virtual std::shared_ptr<BitmapData> draw(DisplayObject& source, int w, int h, Color background) = 0;
};

// A uniform source of reals in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// Recording fakes, for tests and for the headless runner's bookkeeping.
class FakePlatform : public PlatformServices {
public:
    struct Call {
        std::string op;
        std::vector<std::string> args;
    };
    std::vector<Call> calls;
    std::string platformName = "Android";
    bool failOpen = false;
    bool nativeCore = true;
    bool shareOk = true;
    std::shared_ptr<BitmapData> lastPicture;

    void openURL(const std::string& url, const std::string& target) override;
    std::string platform() const override { return platformName; }
    void keepAwake(bool on) override { calls.push_back({"keepAwake", {on ? "true" : "false"}}); }
    void exitApp() override { calls.push_back({"exit", {}}); }
    void setTouchPointInput() override { calls.push_back({"touchPointInput", {}}); }
    void setShowAllScaling() override { calls.push_back({"showAll", {}}); }
    void showKeyboard(bool show) override { calls.push_back({"keyboard", {show ? "show" : "hide"}}); }
    bool nativeCoreAvailable() const override { return nativeCore; }
    void initNativeCore() override { calls.push_back({"initNativeCore", {}}); }
    bool shareSupported() const override { return shareOk; }
    void share(const std::string& text, std::shared_ptr<BitmapData> picture, const std::string& link) override;
    void composeMail(const std::string& to, const std::string& subject, const std::string& body, const std::string& cc,
                     const std::string& bcc, const std::vector<std::string>& attachments, bool html) override;

    std::vector<Call> callsOf(const std::string& op) const;
};

class FakeRatingService : public RatingService {
public:
    std::vector<std::string> calls;
    bool supported = true;
    std::string store = "google";
    bool failOn = false;  // throw from setLaunchesUntilPrompt
    bool isSupported() const override { return supported; }
    std::string installerStore() const override { return store; }
    void setApplicationId(const std::string& impl, const std::string& id) override;
    void retrieveApplicationId(std::function<void(const std::string&)> onId) override;
    void setLaunchesUntilPrompt(int n) override;
    void setDaysUntilReminder(int n) override;
    void applicationLaunched() override;
    void showRatingDialog() override;
};

class FakeSnapshotRenderer : public SnapshotRenderer {
public:
    std::shared_ptr<BitmapData> draw(DisplayObject& source, int w, int h, Color background) override;
    int count = 0;
};

// A seeded Mersenne Twister; tests seed it or replace it by a list of values.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(unsigned seed = 5489u);
    double next() override;
    void seed(unsigned s);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    double next() override {
        double v = values_[pos_ % values_.size()];
        ++pos_;
        return v;
    }

private:
    std::vector<double> values_;
    size_t pos_ = 0;
};

}  // namespace rt

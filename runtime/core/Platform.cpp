/*
 * Stands in for the phone's services by writing down each request as text, in call order, and
 * answering from preset fields. It also holds a snapshot renderer that draws nothing and the
 * seeded random source.
 */
#include "core/Platform.h"

#include <random>
#include <stdexcept>

namespace rt {

void FakePlatform::openURL(const std::string& url, const std::string& target) {
    // Recorded before the throw, so a failed open still shows up in calls.
    calls.push_back({"openURL", {url, target}});
    if (failOpen) throw std::runtime_error("cannot open " + url);
}

void FakePlatform::share(const std::string& text, std::shared_ptr<BitmapData> picture, const std::string& link) {
    lastPicture = picture;
    // A 640 by 480 picture is recorded as "640x480", a null one as "none".
    std::string size = picture ? std::to_string(picture->width) + "x" + std::to_string(picture->height) : "none";
    calls.push_back({"share", {text, size, link}});
}

void FakePlatform::composeMail(const std::string& to, const std::string& subject, const std::string& body,
                               const std::string& cc, const std::string& bcc,
                               const std::vector<std::string>& attachments, bool html) {
    // Attachments are recorded by number only: argument 5 is their count, argument 6 the html
    // flag.
    calls.push_back(
        {"mail", {to, subject, body, cc, bcc, std::to_string(attachments.size()), html ? "true" : "false"}});
}

std::vector<FakePlatform::Call> FakePlatform::callsOf(const std::string& op) const {
    std::vector<Call> out;
    for (auto& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

void FakeRatingService::setApplicationId(const std::string& impl, const std::string& id) {
    calls.push_back("setApplicationId " + impl + " " + id);
}
void FakeRatingService::retrieveApplicationId(std::function<void(const std::string&)> onId) {
    calls.push_back("retrieveApplicationId");
    // The answer arrives before this call returns, so the caller must be ready for it beforehand.
    if (onId) onId("retrieved-id");
}
void FakeRatingService::setLaunchesUntilPrompt(int n) {
    // Throws before recording, unlike openURL(), so a failed call leaves no entry.
    if (failOn) throw std::runtime_error("rating service unavailable");
    calls.push_back("setLaunchesUntilPrompt " + std::to_string(n));
}
void FakeRatingService::setDaysUntilReminder(int n) { calls.push_back("setDaysUntilReminder " + std::to_string(n)); }
void FakeRatingService::applicationLaunched() { calls.push_back("applicationLaunched"); }
void FakeRatingService::showRatingDialog() { calls.push_back("showRatingDialog"); }

std::shared_ptr<BitmapData> FakeSnapshotRenderer::draw(DisplayObject& source, int w, int h, Color background) {
    ++count;
    auto b = std::make_shared<BitmapData>(w, h, background);
    // Only the background and the source's name go into the bitmap.
    b->source = source.name;
    return b;
}

// Held by shared_ptr, so a copied SeededRandom draws from the same generator and seeding either
// one reseeds both.
struct SeededRandom::Impl {
    std::mt19937 gen;
};

SeededRandom::SeededRandom(unsigned seed) : impl_(std::make_shared<Impl>()) { impl_->gen.seed(seed); }

double SeededRandom::next() {
    // 53 random bits give a uniform real in [0, 1).
    std::uniform_real_distribution<double> d(0.0, 1.0);
    double v = d(impl_->gen);
    // Rounding in some standard libraries can yield exactly 1.0; mapping it to 0.0 keeps the range
    // half open.
    return v >= 1.0 ? 0.0 : v;
}

void SeededRandom::seed(unsigned s) { impl_->gen.seed(s); }

}  // namespace rt

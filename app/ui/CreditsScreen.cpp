#include "ui/CreditsScreen.h"

#include "AppClasses.h"
#include "Constants.h"
#include "Tiravel.h"
#include "core/Runtime.h"
#include "core/Tween.h"
#include "utils/LinkOpener.h"
#include "utils/RateApplication.h"
#include "utils/ShareCoding.h"

namespace {
constexpr double kFadeSeconds = 0.5;
constexpr double kWiringDelayMs = 200;
const char* const kCloseTargets[] = {"mcHead", "pic1", "pic2", "nameCredit", "mcBg"};
const char* const kLanguageChildren[] = {
    "mcHead", "pic1", "nameCredit", "btnOurWork", "btnShareToFriends", "btnRateUs", "btnSendFeedback", "mcContants"};
}  // namespace

CreditsScreen::CreditsScreen(const rt::ClipInit& init) : MovieClip(init) {
    if (auto* mail = getChildByName("btnMail"))
        mail->addEventListener(rt::EventType::TAP, this, &CreditsScreen::mailHandler);
    for (const char* n : kCloseTargets)
        if (auto* c = getChildByName(n)) c->addEventListener(rt::EventType::TAP, this, &CreditsScreen::closeHandler);
    // The language children rest on their first frame until they are sent to
    // the frame of the language.
    for (const char* n : kLanguageChildren)
        if (auto* c = child<rt::MovieClip>(n)) c->stop();
    addFrameScript(1, [this] { frame1(); });
}

CreditsScreen::~CreditsScreen() {
    if (tween_) tween_->stop();
    if (timerId_ > 0 && rt::Runtime::hasCurrent()) rt::Runtime::current().clearTimeout(timerId_);
}

void CreditsScreen::frame1() {
    stop();
    if (timerId_ != 0 || picture) return;  // the first frame's work is done once
    rootClip = Tiravel::ROOT;
    auto& rt = rt::Runtime::current();
    if (rootClip && rt.services().snapshots) {
        // The picture shows the screen under the overlay: the overlay itself
        // stays out of it, however far its fade-in has gone.
        const bool wasVisible = visible;
        visible = false;
        picture = rt.services().snapshots->draw(*rootClip, Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0xFFFFFFFF);
        visible = wasVisible;
    }
    timerId_ = rt.setTimeout(
        kWiringDelayMs, [this] { addListeners(); }, lifeToken());
}

void CreditsScreen::showHandler() {
    // Added to the root from code, the overlay has not run its first frame yet.
    if (pendingInit()) initialize();
    if (tween_) tween_->stop();
    tween_ = rt::Tween::alpha(*this, 0.0, 1.0, kFadeSeconds, rt::Ease::ElasticIn);
}

void CreditsScreen::closeHandler(rt::Event&) {
    if (closing_) return;  // one fade-out, one completion
    closing_ = true;
    if (tween_) tween_->stop();
    tween_ = rt::Tween::alpha(*this, alpha, 0.0, kFadeSeconds, rt::Ease::ElasticIn, [this] { completeHandler(); });
}

void CreditsScreen::completeHandler() {
    auto keep = shared_from_this();  // the parent and creditWindow may hold the last references
    if (auto* p = parent()) p->removeChild(this);
    if (Tiravel::creditWindow.get() == this) Tiravel::creditWindow.reset();
}

void CreditsScreen::addListeners() {
    timerId_ = -1;  // fired; nothing to clear any more
    for (const char* n : kLanguageChildren)
        if (auto* c = child<rt::MovieClip>(n)) c->gotoAndStop(Tiravel::lang);
    auto wire = [this](const char* n, void (CreditsScreen::*h)(rt::Event&)) {
        if (auto* c = getChildByName(n)) c->addEventListener(rt::EventType::TAP, this, h);
    };
    wire("btnShareToFriends", &CreditsScreen::shareGenericMessageWithImage);
    wire("btnRateUs", &CreditsScreen::rateUsHandler);
    wire("btnSendFeedback", &CreditsScreen::sendFeedbackHandler);
    wire("btnOurWork", &CreditsScreen::ourWorkHandler);
}

void CreditsScreen::shareGenericMessageWithImage(rt::Event&) { ShareCoding::shareGenericMessageWithImage(picture); }

void CreditsScreen::rateUsHandler(rt::Event&) { RateApplication::showRateUs(); }

void CreditsScreen::sendFeedbackHandler(rt::Event&) { ShareCoding::showEmailComposer(Constants::strAppName, ""); }

void CreditsScreen::ourWorkHandler(rt::Event&) { LinkOpener::open(Constants::FB_APPS_URL, "_blank"); }

void CreditsScreen::mailHandler(rt::Event&) { LinkOpener::open("mailto:" + Constants::CONTACT_MAIL, "_blank"); }

TIRAVEL_REGISTER(CreditsScreen);

#include "Tiravel.h"

#include "AppClasses.h"
#include "Constants.h"
#include "core/Runtime.h"
#include "utils/RateApplication.h"

namespace {
Tiravel* g_instance = nullptr;
}

rt::MovieClip* Tiravel::ROOT = nullptr;
std::string Tiravel::lang = "ur";
bool Tiravel::LOOPING = true;
std::string Tiravel::FRAME_STR = "_1";
const std::string Tiravel::GAME_LABEL = "_1_2";
rt::ChannelPtr Tiravel::sndChannel;
std::shared_ptr<rt::Sound> Tiravel::headingSnd = std::make_shared<rt::Sound>("QAIDA_TIRAVEL");
std::shared_ptr<CreditsScreen> Tiravel::creditWindow;
std::shared_ptr<rt::SharedObject> Tiravel::so_Bookmark;
std::optional<std::vector<bool>> Tiravel::arrBookMe;

Tiravel* Tiravel::getInstance() { return g_instance; }

void Tiravel::resetStatics() {
    g_instance = nullptr;
    ROOT = nullptr;
    lang = "ur";
    LOOPING = true;
    FRAME_STR = "_1";
    sndChannel.reset();
    creditWindow.reset();
    so_Bookmark.reset();
    arrBookMe.reset();
    Constants::reset();
}

rt::MovieClip* Tiravel::pager() const { return child<rt::MovieClip>("mcCon"); }

void Tiravel::stopAllSound() {
    if (sndChannel) sndChannel->stop();
    rt::SoundMixer::stopAll();
    if (!ROOT || ROOT->currentFrame() <= 3) return;
    auto* mcCon = ROOT->child<rt::MovieClip>("mcCon");
    if (!mcCon) return;
    if (auto* track = mcCon->child<rt::MovieClip>("mcSound1")) track->gotoAndStop(1);
    if (auto* alif = ROOT->child<rt::MovieClip>("mcAlifBaTaSnd")) alif->gotoAndStop(1);
}

std::string Tiravel::getPageNumber(int page, int /*total*/) {
    return page < 10 ? "0" + std::to_string(page) : std::to_string(page);
}

// --- construction and the rest of the shell: see below.

Tiravel::Tiravel(const rt::ClipInit& init) : MovieClip(init) {
    g_instance = this;
    ROOT = this;
}

Tiravel::~Tiravel() {
    if (g_instance == this) g_instance = nullptr;
    if (ROOT == this) ROOT = nullptr;
}

TIRAVEL_REGISTER(Tiravel);

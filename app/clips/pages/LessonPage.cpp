/*
 * Reads a page's switches from its symbol's props at construction and acts on them in frame1.
 * Sound takes two ways: the heading plays through Tiravel::sndChannel, an item's segment through
 * the recitation track on the pager. Both handlers therefore call stopAllSound before they start
 * anything. The static helpers take the pager as an argument, so other page classes can use them
 * without deriving from this one.
 */
#include "clips/pages/LessonPage.h"

#include <array>

#include "AppClasses.h"
#include "InstanceNames.h"
#include "Tiravel.h"
#include "core/Runtime.h"

LessonPage::LessonPage(const rt::ClipInit& init) : MovieClip(init) {
    if (const rt::SymbolDef* s = symbol()) {
        const auto& p = s->props;
        if (p.is_object()) {
            // A switch that is missing or of the wrong type keeps its default. Any string other
            // than "with" means no indicator.
            if (auto it = p.find("form"); it != p.end() && it->is_string()) withIndicator = *it == "with";
            if (auto it = p.find("container"); it != p.end() && it->is_string()) container = *it;
            if (auto it = p.find("heading"); it != p.end() && it->is_string()) heading = it->get<std::string>();
            if (auto it = p.find("headingFirst"); it != p.end() && it->is_boolean()) headingFirst = *it;
            if (auto it = p.find("replay"); it != p.end() && it->is_string()) replay = it->get<std::string>();
        }
    }
    addFrameScript(1, [this] { frame1(); });
}

void LessonPage::touchPointInput() {
    if (rt::Runtime::hasCurrent()) rt::Runtime::current().platform().setTouchPointInput();
}

rt::MovieClip* LessonPage::parentClip(rt::DisplayObject& page) { return dynamic_cast<rt::MovieClip*>(page.parent()); }

bool LessonPage::startOnPager(rt::MovieClip* pager, const std::string& label, rt::MovieClip* indicator) {
    rt::MovieClip* track = pager ? pager->child<rt::MovieClip>(names::kRecitationTrack) : nullptr;
    // Without a track the indicator is not started either, so it never runs with no recitation
    // beside it.
    if (!track) return false;
    track->gotoAndPlay(label);
    if (indicator) indicator->gotoAndPlay(label);
    return true;
}

void LessonPage::playIntoChannel(const std::shared_ptr<rt::Sound>& sound) {
    // A null sound also clears the channel, so it does not go on holding the former one.
    Tiravel::sndChannel = sound ? sound->play(0) : nullptr;
}

void LessonPage::frame1() {
    touchPointInput();
    Tiravel::stopAllSound();
    // Either way the heading starts after stopAllSound, which would otherwise cut it off.
    if (headingFirst) startHeading();
    // A plain pointer that owns nothing, looked up again on each run of frame 1. It is null when
    // the parent is not a MovieClip.
    parents = parentClip(*this);
    wire();
    if (!headingFirst) startHeading();
}

void LessonPage::wire() {
    // A container that is not found is passed on as null, and wireButtons then does nothing.
    wireButtons(getChildByName(container), this, &LessonPage::playBtnHandler);
    if (!replay.empty())
        if (auto* control = getChildByName(replay))
            control->addEventListener(rt::EventType::TAP, this, &LessonPage::playMuskHandler);
}

void LessonPage::playMuskHandler(rt::Event&) {
    // Tested before the silencing, so on a page without a heading the control leaves a playing
    // item alone.
    if (!muskSound) return;
    Tiravel::stopAllSound();
    playIntoChannel(muskSound);
}

void LessonPage::startHeading() {
    if (!heading) return;
    // Kept in the member so that playMuskHandler can play the same sound again without loading it
    // by name.
    muskSound = std::make_shared<rt::Sound>(*heading);
    playIntoChannel(muskSound);
}

void LessonPage::playBtnHandler(rt::Event& e) {
    // The indicator is looked up at the tap; a page that lacks the child passes null and only the
    // pager's track starts.
    startItem(e, parents, withIndicator ? child<rt::MovieClip>(names::kIndicatorTrack) : nullptr);
}

void LessonPage::startItem(rt::Event& tap, rt::MovieClip* pager, rt::MovieClip* indicator) {
    auto* btn = tap.currentAs<rt::DisplayObject>();
    if (!btn) return;
    Tiravel::stopAllSound();
    // The segment is chosen by the button's instance name alone, so renaming a button in the
    // content changes what it plays.
    std::string label = names::segmentLabel(btn->name);
    startOnPager(pager, label, indicator);
    Tiravel::FRAME_STR = label;
}

TIRAVEL_REGISTER(LessonPage);

// The ordinary pages of the book: each is this class, its switches in props.
namespace {
// A page listed here needs no class of its own. A name left out is not registered by this code.
constexpr std::array kPageClasses = {
    "mcNukteExcercise",
    "mcZabarzairkipahchaan",
    "mcZabarwale",
    "m9zabarwaleRandom",
    "mcSalamaa",
    "mcZairClip",
    "mcRandmZairWale",
    "mcPaishClips",
    "mPaishRandom",
    "mcHurufeMadda",
    "mcAbIbUb",
    "tanween_ki_pahchaan",
    "mcOnly_two_zabar",
    "mcAnAnClip",
    "do_zair_clip",
    "mcQamarun",
    "khada_zabar_clip",
    "khada_zair_clip",
    "khada_zair2",
    "khada_zair3",
    "m17",
    "ulta_pais_clip",
    "ulta_pais1",
    "mcHurufeLeen",
    "falaismuhu",
    "mc_aabaaa",
    "mc_abbaaa",
    "alhamdo_mc",
    "mc_MUNWAN",
    "naaaaaaa",
    "mc_khabirumbasirum",
    "mc_fattaqoon",
    "mcmajreeha",
    "MAJREEEHA",
    "MAJREEEHA2",
    "mcKilabin",
    "RASUL99_1",
    "azan_mc",
    "azan_mc2",
    "namaz1_mc",
    "namaz4_mc",
    "namaz5_mc",
    "namaz6_mc",
    "namaz12_mc",
    "namaz16_mc",
    "roza_mc",
    "taraweeh_mc",
    "zanazah1_mc",
    "zanazah2_mc",
    "zanazah22_mc",
};
// The registration is a side effect of initialising this constant, which happens at static
// initialisation; nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool kPagesRegistered = [] {
    for (const char* n : kPageClasses) app::AppClasses::add<LessonPage>(n);
    return true;
}();
}  // namespace

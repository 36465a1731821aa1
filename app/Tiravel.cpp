/*
 * Runs the main timeline: it sets up the app, wires the start and main screens and moves the
 * book's pages. The constructor registers scripts for frames 1, 2 and 12; the first sets up
 * swipes, the other two stop the timeline and attach tap handlers from a short timer. Buttons and
 * swipes both move the pager, found by name on this clip, and a page move ends in manageNP, which
 * brings the toolbar into line. Language and loop state are static, so label and track clips read
 * them without holding this object.
 */
#include "Tiravel.h"

#include <cstdlib>

#include "AppClasses.h"
#include "Constants.h"
#include "InstanceNames.h"
#include "commons/events/TouchToolEvent.h"
#include "commons/utils/TouchTool.h"
#include "core/Runtime.h"
#include "core/SharedObject.h"
#include "ui/CreditsScreen.h"
#include "utils/RateApplication.h"

namespace {
Tiravel* g_instance = nullptr;

constexpr double kStartWiringDelayMs = 40;
constexpr double kMainWiringDelayMs = 50;

rt::PlatformServices* platform() { return rt::Runtime::hasCurrent() ? &rt::Runtime::current().platform() : nullptr; }

void debugLine(const std::string& message) {
    if (rt::Runtime::hasCurrent()) rt::Runtime::current().debug(message);
}

// Sends a track to its frame 1, stopped (its silent resting frame).
void rewind(rt::MovieClip* track) {
    if (track) track->gotoAndStop(1);
}

void setVisible(rt::DisplayObject* o, bool on) {
    if (o) o->visible = on;
}
}  // namespace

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

rt::MovieClip* Tiravel::pager() const { return child<rt::MovieClip>(names::kPager); }

void Tiravel::stopAllSound() {
    if (sndChannel) sndChannel->stop();
    rt::SoundMixer::stopAll();
    // The two tracks are rewound only beyond frame 3, which takes in the main screen at frame 12
    // but not the start screen at frame 2. They are timelines of their own, so they are sent back
    // to frame 1 as well as silenced.
    if (!ROOT || ROOT->currentFrame() <= 3) return;
    auto* mcCon = ROOT->child<rt::MovieClip>(names::kPager);
    if (!mcCon) return;
    if (auto* track = mcCon->child<rt::MovieClip>(names::kRecitationTrack)) track->gotoAndStop(1);
    if (auto* alif = ROOT->child<rt::MovieClip>(names::kAlphabetTrack)) alif->gotoAndStop(1);
}

// Pads to two digits: 7 gives "07", 12 gives "12" and 100 stays "100".
std::string Tiravel::getPageNumber(int page, int /*total*/) {
    return page < 10 ? "0" + std::to_string(page) : std::to_string(page);
}

// --- start-up

Tiravel::Tiravel(const rt::ClipInit& init) : MovieClip(init) {
    // 1. the scripted frames of the main timeline
    addFrameScript(1, [this] { frame1(); });
    addFrameScript(2, [this] { frame2(); });
    addFrameScript(12, [this] { frame12(); });
    // 2. the single instance, and the main timeline
    g_instance = this;
    ROOT = this;
    // 3. build constants (iOS values), before the store is first opened
    constants_ = std::make_unique<Constants>();
    // 4. the stored language (looping is never stored: it is on at every start)
    try {
        if (auto so = rt::SharedObject::getLocal(Constants::SHARED_OBJ_NAME)) {
            // A missing, non-text or empty entry keeps the default "ur". The order of the tests
            // matters: the entry is read as text only once it is known to be text.
            auto it = so->data.find("lang");
            if (it != so->data.end() && it->is_string() && !it->get<std::string>().empty())
                lang = it->get<std::string>();
        }
    } catch (...) {
    }
    // 5. the core of the native services, when the platform offers it
    try {
        if (auto* p = platform(); p && p->nativeCoreAvailable()) p->initNativeCore();
    } catch (...) {
    }
    // 6. the rating prompt service
    try {
        // If this throws, rateApp_ stays null and start-up goes on; the steps around it are
        // guarded the same way.
        rateApp_ = std::make_unique<RateApplication>();
    } catch (...) {
    }
    // 7. the credits overlay opens on a bubbling GO_TO_CREDITS
    addEventListener(Constants::GO_TO_CREDITS, this, &Tiravel::gotoCreditsHandler);
    // 8-9. show the whole canvas; keep the device awake
    try {
        if (auto* p = platform()) {
            p->setShowAllScaling();
            p->keepAwake(true);
        }
    } catch (...) {
    }
}

Tiravel::~Tiravel() {
    // The comparison matters when a newer instance has already taken over the statics: destroying
    // the older one must not clear them.
    if (g_instance == this) g_instance = nullptr;
    if (ROOT == this) ROOT = nullptr;
}

rt::Library* Tiravel::lib() const {
    if (library_) return library_;
    return rt::Runtime::hasCurrent() ? &rt::Runtime::current().library() : nullptr;
}

void Tiravel::frame1() {
    if (auto* p = platform()) {
        p->setTouchPointInput();
        p->keepAwake(true);
    }
    _touchTool.reset();
    _objTouchOrigin.reset();
    _iMouseStartX = _iMouseStartY = 0;
    _iMouseCurrX = _iMouseCurrY = 0;
    i_diffX = i_diffY = 0;
    _strTouchDirection.clear();
    __initTouchMode();
}

void Tiravel::frame2() {
    stop();
    stopAllSound();
    if (auto* dedicate = child<rt::MovieClip>("mcDedicate")) dedicate->gotoAndPlay(1);
    // The buttons are wired from a timer 40 ms after the frame is entered, while the heading below
    // is wired at once. lifeToken() goes along because the callback captures this.
    if (rt::Runtime::hasCurrent())
        rt::Runtime::current().setTimeout(
            kStartWiringDelayMs, [this] { delayCall0(); }, lifeToken());
    if (auto* heading = getChildByName("mcHeading"))
        heading->addEventListener(rt::EventType::TAP, this, &Tiravel::playHeadingHandler);
}

void Tiravel::frame12() {
    stop();
    if (rt::Runtime::hasCurrent())
        rt::Runtime::current().setTimeout(
            kMainWiringDelayMs, [this] { delayCall(); }, lifeToken());
    stopAllSound();
}

// --- start screen

void Tiravel::delayCall0() {
    if (auto* play = getChildByName("btnPlay")) play->addEventListener(rt::EventType::TAP, this, &Tiravel::playHandler);
    if (auto* langs = child<rt::Container>("mcLang")) {
        for (const char* name : {"btnHindi", "btnUrdu"})
            if (auto* b = langs->getChildByName(name))
                b->addEventListener(rt::EventType::TAP, this, &Tiravel::changeLanguageHandler);
    }
}

void Tiravel::playHandler(rt::Event&) { gotoAndStop(std::string("main")); }

void Tiravel::playHeadingHandler(rt::Event&) {
    // Silencing first keeps a second tap from laying the heading over itself. The new channel then
    // goes into sndChannel so that stopAllSound can stop it.
    stopAllSound();
    sndChannel = headingSnd ? headingSnd->play(0) : nullptr;
}

void Tiravel::changeLanguageHandler(rt::Event& e) {
    auto* button = e.currentAs<rt::DisplayObject>();
    if (!button) return;
    // The button's instance name picks the language; another name leaves both lang and the store
    // untouched.
    if (button->name == "btnHindi") lang = "hi";
    else if (button->name == "btnUrdu") lang = "ur";
    else return;
    // The choice holds for this run whatever the store does.
    try {
        if (auto so = rt::SharedObject::getLocal(Constants::SHARED_OBJ_NAME)) {
            so->data["lang"] = lang;
            so->flush();
        }
    } catch (...) {
    }
}

// --- main screen: toolbar

void Tiravel::delayCall() {
    if (auto* b = getChildByName("btnPause")) b->addEventListener(rt::EventType::TAP, this, &Tiravel::stopAllHandler);
    if (auto* b = getChildByName("btnBack")) b->addEventListener(rt::EventType::TAP, this, &Tiravel::backHandler);
    if (auto* b = getChildByName("btnPrev")) {
        b->visible = false;
        b->addEventListener(rt::EventType::TAP, this, &Tiravel::prevHandler);
    }
    if (auto* b = getChildByName("btnNext")) b->addEventListener(rt::EventType::TAP, this, &Tiravel::nextHandler);
    auto* mcCon = pager();
    if (auto* t = child<rt::TextField>("txtPage"); t && mcCon)
        t->setText(getPageNumber(mcCon->currentFrame(), mcCon->totalFrames()));
    if (auto* b = getChildByName("btnPage")) b->addEventListener(rt::EventType::TAP, this, &Tiravel::openPagePopup);
    if (auto* b = getChildByName("mcLoop")) b->addEventListener(rt::EventType::TAP, this, &Tiravel::loopHandler);
}

void Tiravel::stopAllHandler(rt::Event&) {
    if (auto* mcCon = pager()) rewind(mcCon->child<rt::MovieClip>(names::kRecitationTrack));
    stopAllSound();
}

void Tiravel::backHandler(rt::Event&) {
    // Sound is silenced before any move, since stopAllSound rewinds the tracks only while the main
    // screen is up. Back then takes two steps: from page 5 it goes to page 1, and from page 1 to
    // the start screen.
    stopAllSound();
    auto* mcCon = pager();
    if (mcCon && mcCon->currentFrame() > 1) {
        mcCon->gotoAndStop(1);
        manageNP();
    } else {
        gotoAndStop(std::string("play"));
    }
}

void Tiravel::rewindPageTracks() {
    // Both tracks are looked up on the page now showing, so callers run this before they move the
    // pager; afterwards the same names could lead to the new page's clips.
    auto* mcCon = pager();
    if (!mcCon) return;
    if (auto* page = mcCon->child<rt::Container>(names::kPageSlot))
        rewind(page->child<rt::MovieClip>(names::kIndicatorTrack));
    rewind(mcCon->child<rt::MovieClip>(names::kRecitationTrack));
}

void Tiravel::prevHandler(rt::Event&) {
    auto* mcCon = pager();
    if (!mcCon) return;
    rewindPageTracks();
    mcCon->gotoAndStop(mcCon->currentFrame() - 1);
    manageNP();
}

void Tiravel::nextHandler(rt::Event&) {
    auto* mcCon = pager();
    if (!mcCon) return;
    rewindPageTracks();
    mcCon->gotoAndStop(mcCon->currentFrame() + 1);
    manageNP();
}

void Tiravel::openPagePopup(rt::Event&) {
    if (auto* dialog = getChildByName("mcPageDialog")) dialog->visible = !dialog->visible;
}

void Tiravel::loopHandler(rt::Event&) {
    if (auto* loop = child<rt::MovieClip>("mcLoop")) loop->play();
}

// --- page moves of the swipes

void Tiravel::gotoLeft() {
    // The touch tool is set up on frame 1 and kept across screens, so a swipe can also arrive on
    // the start screen; the label test drops it there.
    if (currentLabel() != std::optional<std::string>("main")) return;
    auto* mcCon = pager();
    if (!mcCon) return;
    rewindPageTracks();
    // A swipe on the last page rewinds the tracks but stays there, while gotoRight leaves page 1
    // alone altogether.
    if (mcCon->currentFrame() < mcCon->totalFrames()) {
        mcCon->gotoAndStop(mcCon->currentFrame() + 1);
        manageNP();
    }
}

void Tiravel::gotoRight() {
    if (currentLabel() != std::optional<std::string>("main")) return;
    auto* mcCon = pager();
    if (!mcCon || mcCon->currentFrame() <= 1) return;
    rewindPageTracks();
    mcCon->gotoAndStop(mcCon->currentFrame() - 1);
    manageNP();
}

void Tiravel::manageNP() {
    auto* mcCon = pager();
    if (!mcCon) return;
    int page = mcCon->currentFrame();
    int total = mcCon->totalFrames();
    auto* prev = getChildByName("btnPrev");
    auto* next = getChildByName("btnNext");
    // The first page hides the previous button and the last page the next one: of 30 pages, 1
    // shows next, 30 shows previous and 15 shows both.
    if (page == 1) {
        setVisible(prev, false);
        setVisible(next, true);
    } else if (page == total) {
        setVisible(prev, true);
        setVisible(next, false);
    } else {
        setVisible(prev, true);
        setVisible(next, true);
    }
    if (auto* t = child<rt::TextField>("txtPage")) t->setText(getPageNumber(page, total));
    if (auto* bookMe = mcCon->child<rt::Container>(names::kBookmarks))
        setVisible(bookMe->getChildByName("mcWinBookList"), false);
}

// --- swipes

void Tiravel::__initTouchMode() {
    _touchTool = std::make_shared<TouchTool>(this);
    _touchTool->addEventListener(TouchToolEvent::TOUCH_DOWN, this, &Tiravel::touchDown);
    _touchTool->addEventListener(TouchToolEvent::TOUCH_UP, this, &Tiravel::touchUp);
    addChild(_touchTool);
    _touchTool->InitTouchMode();
}

void Tiravel::touchDown(TouchToolEvent& e) {
    // The touch is copied out of the event, because touchUp needs it after this event is over.
    // Coordinates are cut to whole units: 300.9 counts as 300.
    _objTouchOrigin = TouchParams{e.params.x, e.params.y, e.params.z};
    _iMouseStartX = static_cast<int>(_objTouchOrigin->x);
    _iMouseStartY = static_cast<int>(_objTouchOrigin->y);
    _strTouchDirection.clear();
}

void Tiravel::touchUp(TouchToolEvent& e) {
    // A release without a recorded press is ignored, and the reset at the end means a press serves
    // one release at most.
    if (!_objTouchOrigin) return;
    _iMouseCurrX = static_cast<int>(e.params.x);
    _iMouseCurrY = static_cast<int>(e.params.y);
    i_diffX = std::abs(_iMouseStartX - _iMouseCurrX);
    i_diffY = std::abs(_iMouseStartY - _iMouseCurrY);
    if (i_diffY >= i_diffX) {
        // Vertical (a tie, and a tap without movement, count as vertical).
        _strTouchDirection = _iMouseStartY > _iMouseCurrY ? "up" : "down";
    } else if (_iMouseStartX < _iMouseCurrX) {
        _strTouchDirection = "right";
        // The finger's direction and the method's name are opposite: a move to the right turns to
        // the next page. From (300, 500) to (450, 520) the differences are 150 and 20, so it
        // counts as right, and 150 is above 100, so gotoLeft runs. A travel of exactly 100 turns
        // no page.
        if (i_diffX > kSwipeMinTravel) gotoLeft();
    } else {
        _strTouchDirection = "left";
        if (i_diffX > kSwipeMinTravel) gotoRight();
    }
    _objTouchOrigin.reset();
    _iMouseStartX = _iMouseStartY = 0;
    _strTouchDirection.clear();
}

// --- credits overlay

void Tiravel::gotoCreditsHandler(rt::Event&) {
    // creditWindow doubles as the flag that an overlay exists: while it is set, further requests
    // are dropped.
    if (creditWindow) {
        debugLine("window is not nulls");
        return;
    }
    auto* library = lib();
    auto overlay = library ? library->createAs<CreditsScreen>("CreditsScreen") : nullptr;
    if (!overlay) {
        debugLine("no CreditsScreen symbol");
        return;
    }
    creditWindow = overlay;
    addChild(overlay);
    // An overlay whose initialisation is still pending is initialised here, so that showHandler
    // runs after it.
    if (overlay->pendingInit()) overlay->initialize();
    overlay->showHandler();
    stopAllSound();
}

TIRAVEL_REGISTER(Tiravel);

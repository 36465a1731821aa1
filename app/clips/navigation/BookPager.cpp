/*
 * Runs one of three arrival routines as each frame of the book is reached: the index on frame 1,
 * the donation page on the last, and a common one between. Each stops the timeline and the sound,
 * then passes the nearby headings on to be held ready. If the page is marked as scrolling, a short
 * timer leads to setScroller, which binds the page clip to the shared scroller. Presses and moves
 * come from the page clip but releases from the stage, and _mouseOver links them into one drag.
 * Chapter buttons compare press and release positions before they turn the page.
 */
#include "clips/navigation/BookPager.h"

#include <algorithm>
#include <cmath>

#include "AppClasses.h"
#include "Constants.h"
#include "InstanceNames.h"
#include "Tiravel.h"
#include "core/KineticScroller.h"
#include "core/Runtime.h"

namespace {

// Drops the fraction toward zero, so 80.2 gives 80 and -3.7 gives -3.
int cut(double v) { return static_cast<int>(v); }

}  // namespace

bool BookPager::pageScrolls() const {
    const auto* page = pageClip();
    const auto* s = page ? page->symbol() : nullptr;
    if (!s || !s->props.is_object()) return false;
    auto it = s->props.find("scrolls");
    // The type is checked before get<bool>(), which throws on other JSON types; a string "true"
    // therefore counts as not scrolling.
    return it != s->props.end() && it->is_boolean() && it->get<bool>();
}

BookPager::BookPager(const rt::ClipInit& init) : MovieClip(init) {
    const int pages = totalFrames();
    addFrameScript(1, [this] { arriveIndex(); });
    // The middle pages stop short of the last frame, which gets its own script below. With 10
    // frames, 2 to 9 run arrive() and 10 runs arriveDonation(); a single-frame pager has only the
    // index.
    for (int page = 2; page < pages; ++page) addFrameScript(page, [this] { arrive(); });
    if (pages > 1) addFrameScript(pages, [this] { arriveDonation(); });
}

BookPager::~BookPager() {
    // The release listener sits on the stage, not inside the pager, so it has to be taken off
    // here. The flag skips this when setScroller never added it.
    if (listeningForRelease_ && rt::Runtime::hasCurrent())
        rt::Runtime::current().stage().removeEventListener(rt::EventType::POINTER_UP, this, &BookPager::onTouchUp);
}

void BookPager::startScrollTimer() {
    if (!rt::Runtime::hasCurrent()) return;
    // The page clip is looked up when the timer fires, not when it is set. The callback captures
    // this, so lifeToken() is passed along with it.
    rt::Runtime::current().setTimeout(
        kScrollDelayMs, [this] { setClipScroll(); }, lifeToken());
}

void BookPager::needHeadingsBeside(int page) {
    if (!rt::Runtime::hasCurrent()) return;
    rt::Runtime& rt = rt::Runtime::current();
    std::vector<std::string> headings;
    if (const rt::SymbolDef* self = symbol())
        for (int beside : {page, page - 1, page + 1})
            for (const rt::Placement& pl : self->children) {
                // A placement covers the frames from..to, both included, so one page clip can
                // serve several pages.
                if (pl.name != names::kPageSlot || beside < pl.from || beside > pl.to) continue;
                const rt::SymbolDef* def = rt.pack().symbol(pl.symbol);
                if (!def || !def->props.is_object()) continue;
                auto it = def->props.find("heading");
                if (it == def->props.end() || !it->is_string()) continue;
                std::string name = it->get<std::string>();
                // Pages that share a heading put its name in the list once.
                if (std::find(headings.begin(), headings.end(), name) == headings.end()) headings.push_back(name);
            }
    neighbourHeadings_.hold(std::move(headings));
}

void BookPager::arrive() {
    stop();
    Tiravel::stopAllSound();
    needHeadingsBeside(currentFrame());
    if (pageScrolls()) startScrollTimer();
}

void BookPager::arriveIndex() {
    // A drag left open on another page is forgotten here; otherwise onTouchDown would ignore the
    // next press.
    _mouseOver = false;
    stY = 0;
    stop();
    Tiravel::stopAllSound();
    needHeadingsBeside(currentFrame());
    if (rt::Runtime::hasCurrent()) rt::Runtime::current().platform().setTouchPointInput();
    if (auto* mask = getChildByName("mcMask")) mask->visible = false;
    _x = 0;
    _y = 0;
    wireChapterButtons();
    if (pageScrolls()) startScrollTimer();
}

void BookPager::arriveDonation() {
    if (rt::Runtime::hasCurrent()) rt::Runtime::current().platform().setTouchPointInput();
    stop();
    Tiravel::stopAllSound();
    needHeadingsBeside(currentFrame());
    auto* paypal = getChildByName("btnPaypal");
    auto* bank = getChildByName("btnBankTransfer");
    if (paypal) paypal->addEventListener(rt::EventType::TAP, this, &BookPager::payPalHandler);
    if (bank) bank->addEventListener(rt::EventType::TAP, this, &BookPager::bankHandler);
    // Store builds hide both payment buttons; their listeners are attached all the same.
    if (Constants::isGooglePlayStore) {
        if (paypal) paypal->visible = false;
        if (bank) bank->visible = false;
    }
    if (pageScrolls()) startScrollTimer();
}

void BookPager::wireChapterButtons() {
    auto* page = dynamic_cast<rt::Container*>(pageClip());
    auto* chapters = page ? page->child<rt::Container>("mcChaptersBtn") : nullptr;
    if (!chapters) return;
    for (auto& c : chapters->children()) {
        // Only direct children that are buttons are wired; other artwork in the container is
        // passed over.
        if (!dynamic_cast<rt::SimpleButton*>(c.get())) continue;
        c->addEventListener(rt::EventType::POINTER_DOWN, this, &BookPager::downHandler);
        c->addEventListener(rt::EventType::POINTER_UP, this, &BookPager::gotoChapter);
    }
}

// --- scrolling

void BookPager::setClipScroll() {
    if (auto* c = pageClip()) setScroller(c);
}

// May be called again for each scrolling page: the scroller object is made once and then bound to
// the new content with the same options.
void BookPager::setScroller(rt::DisplayObject* content) {
    if (!content) return;
    content->addEventListener(rt::EventType::POINTER_DOWN, this, &BookPager::onTouchDown);
    content->addEventListener(rt::EventType::POINTER_MOVE, this, &BookPager::onTouchMove);
    if (rt::Runtime::hasCurrent()) {
        rt::Runtime::current().stage().addEventListener(rt::EventType::POINTER_UP, this, &BookPager::onTouchUp);
        listeningForRelease_ = true;
    }
    if (!_scroller) _scroller = std::make_unique<rt::KineticScroller>();
    rt::ScrollerOptions o;
    o.windowWidth = Constants::STAGE_WIDTH;  // the design canvas
    o.windowHeight = Constants::STAGE_HEIGHT;
    o.holdDistance = 10;
    o.stickToFinger = false;
    o.easeDuration = 0.5;
    o.scrollPercent = 0;
    _scroller->bind(content, o);
}

void BookPager::onTouchDown(rt::PointerEvent& e) {
    // While one press is held, a second one must not restart the drag or move stY.
    if (_mouseOver) return;
    if (_scroller) _scroller->touchDown(e.stageY);
    _mouseOver = true;
    auto* c = pageClip();
    stY = cut(std::abs(c ? c->y : 0.0));
}

void BookPager::onTouchMove(rt::PointerEvent& e) {
    if (_mouseOver && _scroller) _scroller->touchMove(e.stageY);
}

void BookPager::onTouchUp(rt::PointerEvent& e) {
    if (_scroller) _scroller->touchUp(e.stageY);
    _mouseOver = false;
}

// With the clip at y -120.7 on the press, stY is 120; at -200.2 the result is 80, cut from 80.2.
int BookPager::getDiff() const {
    auto* c = pageClip();
    double now = std::abs(c ? c->y : 0.0);
    return cut(std::abs(double(stY) - now));
}

// --- chapter index

void BookPager::downHandler(rt::PointerEvent& e) {
    auto* c = pageClip();
    _x = cut(e.stageX);
    // _y holds the scroll position of the page, not the height of the finger, so gotoChapter can
    // tell whether the page moved under the press.
    _y = cut(c ? c->y : 0.0);
}

void BookPager::gotoChapter(rt::PointerEvent& e) {
    auto* c = pageClip();
    int dx = cut(std::abs(double(_x) - e.stageX));
    int dy = cut(std::abs(double(_y) - (c ? c->y : 0.0)));
    // Exactly 50 still counts as a tap. Pressed at x 300 with the page at 0 and released at x 340
    // with the page at -60, dx is 40 but dy is 60, so nothing opens.
    if (dx > kChapterTapLimit || dy > kChapterTapLimit) return;
    auto* button = e.currentAs<rt::DisplayObject>();
    if (!button) return;
    gotoAndStop(names::segmentLabel(button->name));  // "_" and the name after its first "btn"
    // The page has to be turned first, so that manageNP() runs with the pager already on the
    // chapter.
    if (auto* doc = Tiravel::getInstance()) doc->manageNP();
}

// --- donation page

void BookPager::payPalHandler(rt::Event&) {
    if (auto* popup = getChildByName("mcPopup")) popup->visible = true;
}

void BookPager::bankHandler(rt::Event&) {
    if (auto* popup = getChildByName("mcPopup2")) popup->visible = true;
}

TIRAVEL_REGISTER(BookPager);

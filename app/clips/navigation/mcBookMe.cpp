/*
 * Keeps one flag per page and makes the ribbon and the list window follow it. start() loads the
 * flags before it wires the taps, and from then on a check at each frame tick compares the pager's
 * page with frameNumber and plays the ribbon when it disagrees with the flag. Taps change a flag
 * through setMark, save, and then rebuild the list from the flags. The ribbon's resting frame
 * decides which way a tap toggles, so ribbon and flags have to be kept in step.
 */
#include "clips/navigation/mcBookMe.h"

#include "AppClasses.h"
#include "Constants.h"
#include "InstanceNames.h"
#include "Tiravel.h"
#include "clips/navigation/BarBgBookRow.h"
#include "clips/navigation/mcBookMark.h"
#include "core/Runtime.h"
#include "core/SharedObject.h"

namespace {

// Climbs from the clip the listener was added to until it meets a row, so the handlers work
// however deep the button lies in it. Gives null when no row is above it.
BarBgBookRow* rowOf(rt::Event& e) {
    for (auto* o = e.currentAs<rt::DisplayObject>(); o; o = o->parent())
        if (auto* row = dynamic_cast<BarBgBookRow*>(o)) return row;
    return nullptr;
}

// Accepts a null target, so content that lacks one of the buttons just goes without that tap.
void listenForTap(rt::DisplayObject* target, mcBookMe* owner, void (mcBookMe::*handler)(rt::Event&)) {
    if (target) target->addEventListener(rt::EventType::TAP, owner, handler);
}

}  // namespace

mcBookMe::mcBookMe(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { start(); });
}

mcBookMe::~mcBookMe() = default;

// The first frame, once per clip: the list scroller, the pager, the marks,
// then the taps.
void mcBookMe::start() {
    // The frame script can run again if the timeline returns to frame 1; the guard keeps the
    // listeners from being added and the marks from being loaded twice.
    if (started_) return;
    started_ = true;

    _mouseOver = false;
    if (auto* con = rowContainer()) setScroller(con);
    // Held weakly, so this clip does not keep its own parent alive; parentRef() gives null once
    // the pager is gone.
    parentRef_ = parent() ? parent()->weak_from_this() : std::weak_ptr<rt::DisplayObject>{};
    setUpArray();
    // No page is numbered 0, so the first tick sees a page change and sets the ribbon for the page
    // already on screen.
    frameNumber = 0;

    listenForTap(ribbon(), this, &mcBookMe::clickHandler);
    if (auto* win = listWindow()) win->visible = false;
    listenForTap(getChildByName("btnBookmarks"), this, &mcBookMe::showBookListHandler);
    listenForTap(listChild("btnCloseBookMarkWin"), this, &mcBookMe::closeHandler);
    listenForTap(listChild("btnRemoveBookmark"), this, &mcBookMe::removeBookmarkHandler);
    listenForTap(listChild("btnAddBookMark"), this, &mcBookMe::addBookmarkHandler);
}

rt::MovieClip* mcBookMe::parentRef() const { return dynamic_cast<rt::MovieClip*>(parentRef_.lock().get()); }

rt::MovieClip* mcBookMe::ribbon() const { return child<rt::MovieClip>("mcBookMark"); }
rt::MovieClip* mcBookMe::listWindow() const { return child<rt::MovieClip>("mcWinBookList"); }

rt::MovieClip* mcBookMe::rowContainer() const {
    auto* win = listWindow();
    return win ? win->child<rt::MovieClip>(names::kBookListRows) : nullptr;
}

rt::DisplayObject* mcBookMe::listChild(const std::string& name) const {
    auto* win = listWindow();
    return win ? win->getChildByName(name) : nullptr;
}

// --- the marks

std::optional<std::vector<bool>> mcBookMe::marksFrom(const nlohmann::json& stored) {
    // An empty list is still a list and gives an empty vector, not null. A stored [true, 1, "x"]
    // reads as true, false, false.
    if (!stored.is_array()) return std::nullopt;
    std::vector<bool> marks;
    marks.reserve(stored.size());
    for (const auto& v : stored) marks.push_back(v.is_boolean() && v.get<bool>());
    return marks;
}

// Page 0, a page past the end and marks not yet loaded all read as unmarked. With 11 entries, page
// 10 is the last valid one.
bool mcBookMe::isMarked(int page) const {
    const auto& marks = Tiravel::arrBookMe;
    return marks && page >= 1 && size_t(page) < marks->size() && (*marks)[size_t(page)];
}

// A page outside 1..size-1 is dropped without notice, and nothing is saved here: the caller does
// that.
void mcBookMe::setMark(int page, bool on) {
    auto& marks = Tiravel::arrBookMe;
    if (marks && page >= 1 && size_t(page) < marks->size()) (*marks)[size_t(page)] = on;
}

void mcBookMe::setUpArray() {
    Tiravel::so_Bookmark = rt::SharedObject::getLocal(Constants::SHARED_OBJ_NAME);
    auto* pager = parentRef();
    // One more than the page count, because entry 0 is unused: 10 frames need 11 entries.
    const size_t total = size_t(pager ? pager->totalFrames() : 0) + 1;

    std::optional<std::vector<bool>> stored;
    if (const auto& so = Tiravel::so_Bookmark; so && so->data.is_object()) {
        auto it = so->data.find(kStoreKey);
        if (it != so->data.end()) stored = marksFrom(*it);
    }

    if (stored) {
        // The length is read before the move, which leaves the vector in stored without its
        // contents.
        const size_t length = stored->size();
        Tiravel::arrBookMe = std::move(stored);
        if (length != total) {
            // Existing marks keep their page numbers: growing from 8 to 11 entries adds three
            // unmarked pages, and shrinking drops the marks at the end.
            Tiravel::arrBookMe->resize(total, false);
            saveToDisk();
        }
    } else {
        Tiravel::arrBookMe = std::vector<bool>(total, false);
        saveToDisk();
    }

    addEventListener(rt::EventType::ENTER_FRAME, this, &mcBookMe::enterFrameHnadler);
}

void mcBookMe::saveToDisk() {
    const auto& so = Tiravel::so_Bookmark;
    if (!so || !Tiravel::arrBookMe) return;
    // The assignment is covered as well as the flush, since indexing by key throws when data is
    // neither an object nor null.
    try {
        so->data[kStoreKey] = *Tiravel::arrBookMe;
        so->flush();  // a failure is ignored: the marks stay in memory and go out with the next change
    } catch (...) {
    }
}

// --- the ribbon

bool mcBookMe::ribbonRestsOn(const std::string& label) const {
    auto* r = ribbon();
    // A moving ribbon rests on neither label. This is what makes clickHandler ignore taps during
    // the animation.
    if (!r || r->isPlaying()) return false;
    auto current = r->currentLabel();
    return current && *current == label;
}

void mcBookMe::enterFrameHnadler(rt::Event&) {
    auto* pager = parentRef();
    if (!pager) return;
    const int page = pager->currentFrame();
    // Most ticks end here; the ribbon is compared only when the page number has changed.
    if (page == frameNumber) return;
    frameNumber = page;
    const bool marked = isMarked(page);
    // Going from a marked page to an unmarked one finds the ribbon on red and plays it to gray;
    // between two marked pages it stays still. The pointer is not null here, as ribbonRestsOn() is
    // false without a ribbon.
    if ((!marked && ribbonRestsOn(mcBookMark::kRed)) || (marked && ribbonRestsOn(mcBookMark::kGray))) ribbon()->play();
}

void mcBookMe::clickHandler(rt::Event&) {
    // Entry 0 belongs to no page: before the first frame tick there is no page to mark.
    if (frameNumber >= 1) {
        if (ribbonRestsOn(mcBookMark::kGray)) {
            // The flag is set before the common task, because that task writes the flags to the
            // store.
            setMark(frameNumber, true);
            grayRedCommonTask();
        } else if (ribbonRestsOn(mcBookMark::kRed)) {
            setMark(frameNumber, false);
            grayRedCommonTask();
        }
    }
    // Runs even when nothing was toggled, so the buttons and rows again match the flags.
    manageTop2Buttons();
}

void mcBookMe::grayRedCommonTask() {
    if (auto* r = ribbon()) r->play();
    saveToDisk();
}

// --- the list window

void mcBookMe::showBookListHandler(rt::Event&) {
    if (auto* win = listWindow()) win->visible = !win->visible;
    manageTop2Buttons();
}

void mcBookMe::closeHandler(rt::Event&) {
    if (auto* win = listWindow()) win->visible = false;
}

void mcBookMe::addBookmarkHandler(rt::Event& e) {
    auto* add = listChild("btnAddBookMark");
    auto* remove = listChild("btnRemoveBookmark");
    // The swap does not last: clickHandler ends in manageTop2Buttons, which sets both buttons from
    // the flag.
    if (add && remove) std::swap(add->visible, remove->visible);
    clickHandler(e);
}

// Both buttons share one toggle; the ribbon's state, not the button pressed, decides whether the
// mark is set or cleared.
void mcBookMe::removeBookmarkHandler(rt::Event& e) { addBookmarkHandler(e); }

void mcBookMe::manageTop2Buttons() {
    const bool marked = isMarked(frameNumber);
    if (auto* add = listChild("btnAddBookMark")) add->visible = !marked;
    if (auto* remove = listChild("btnRemoveBookmark")) remove->visible = marked;

    auto* con = rowContainer();
    if (!con) return;
    // Old rows go first, because the container's height places the new ones: each row lands below
    // those already added.
    con->removeChildren();
    if (!Tiravel::arrBookMe) return;

    auto& library = rt::Runtime::current().library();
    const int count = int(Tiravel::arrBookMe->size());
    for (int page = 1; page < count; ++page) {
        if (!isMarked(page)) continue;
        auto row = std::dynamic_pointer_cast<BarBgBookRow>(library.create("BarBgBookRow"));
        if (!row) {
            rt::Runtime::current().debug("bookmark row symbol BarBgBookRow missing or not of its class");
            // A row that cannot be made ends the whole rebuild, as every further row would come
            // from the same symbol.
            return;
        }
        row->x = 0;
        row->y = kFirstRowY + con->height();
        con->addChild(row);
        row->initialize();
        if (auto* txt = row->child<rt::TextField>("txtPageNumber")) txt->setText(std::to_string(page));
        // The open and delete handlers read their page from here, not from the text.
        row->num = page;
        listenForTap(row->getChildByName("btnOpen"), this, &mcBookMe::openPageHandler);
        listenForTap(row->getChildByName("btnDeleteBook"), this, &mcBookMe::deleteBookBarkHandler);
    }
}

void mcBookMe::openPageHandler(rt::Event& e) {
    auto* row = rowOf(e);
    if (!row) return;
    const int page = row->num;
    if (auto* win = listWindow()) win->visible = false;
    if (auto* pager = parentRef()) pager->gotoAndStop(page);
    // Called after the jump, so that it runs with the pager on the new page.
    if (auto* main = Tiravel::getInstance()) main->manageNP();
}

void mcBookMe::deleteBookBarkHandler(rt::Event& e) {
    auto* row = rowOf(e);
    if (!row) return;
    const int page = row->num;
    setMark(page, false);
    // Deleting the mark of the page on screen must also turn the ribbon; for any other page the
    // ribbon stays. Either branch saves once.
    if (page == frameNumber && ribbonRestsOn(mcBookMark::kRed)) grayRedCommonTask();
    else saveToDisk();
    // Kept last: it removes all rows, including the one whose button was tapped, so row must not
    // be used after it.
    manageTop2Buttons();
}

// --- the list scroller

void mcBookMe::setScroller(rt::DisplayObject* content) {
    if (!content) return;
    content->addEventListener(rt::EventType::POINTER_DOWN, this, &mcBookMe::onTouchDown);
    content->addEventListener(rt::EventType::POINTER_MOVE, this, &mcBookMe::onTouchMove);
    // Releases are taken from the stage so that a drag ending outside the list still finishes;
    // onRemoved takes this listener off again.
    if (rt::Runtime::hasCurrent())
        rt::Runtime::current().stage().addEventListener(rt::EventType::POINTER_UP, this, &mcBookMe::onTouchUp);

    rt::ScrollerOptions options;
    options.windowWidth = kListWindowWidth;
    options.windowHeight = kListWindowHeight;
    options.holdDistance = 10;
    options.stickToFinger = false;
    options.easeDuration = 0.5;
    options.scrollPercent = 0;
    _scroller.bind(content, options);
}

void mcBookMe::onTouchDown(rt::PointerEvent& e) {
    // A second press during a drag is ignored until the release clears _mouseOver.
    if (_mouseOver) return;
    _scroller.touchDown(e.stageY);
    _mouseOver = true;
}

void mcBookMe::onTouchMove(rt::PointerEvent& e) {
    if (_mouseOver) _scroller.touchMove(e.stageY);
}

void mcBookMe::onTouchUp(rt::PointerEvent& e) {
    _scroller.touchUp(e.stageY);
    _mouseOver = false;
}

// Drops the one listener placed outside this clip, then lets the base class do its own removal
// work.
void mcBookMe::onRemoved() {
    if (rt::Runtime::hasCurrent())
        rt::Runtime::current().stage().removeEventListener(rt::EventType::POINTER_UP, this, &mcBookMe::onTouchUp);
    MovieClip::onRemoved();
}

TIRAVEL_REGISTER(mcBookMe);

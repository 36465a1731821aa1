#pragma once
// The book pager (mcCon on the main screen): page n is frame n; page 1 is the
// chapter index and the last frame the donation page (the page count is the
// pager's frame count, from the content). Every arrival on a page stops the
// pager there and silences the app; a page whose clip the content marks as
// scrolling (the page symbol's prop "scrolls": true) binds that clip (`clip`)
// to the pager's one kinetic scroller 50 ms later. The chapter index wires its
// chapter buttons on every arrival on page 1. On every arrival the heading
// sounds of the pages either side (the page symbol's prop "heading") are asked
// of the audio device ahead, as a clip asks for its timeline's sounds: they
// play in the very tick their page is turned to.
#include <memory>
#include <string>
#include <vector>

#include "InstanceNames.h"
#include "core/Clip.h"
#include "core/Event.h"

namespace rt {
class KineticScroller;
}

class BookPager : public rt::MovieClip {
public:
    static constexpr int kScrollDelayMs = 50;
    // A chapter button released further than this (sideways, or scrolled)
    // from where it was pressed is a drag, not a choice.
    static constexpr int kChapterTapLimit = 50;

    explicit BookPager(const rt::ClipInit& init);
    ~BookPager() override;

    // Whether the page clip shown now scrolls: its symbol's prop "scrolls" is
    // true. No page clip, or no such prop: false.
    bool pageScrolls() const;

    // How far the page clip has scrolled since the last press on it, in whole
    // units: |stY - |clip.y||, fraction cut.
    int getDiff() const;

    // Points the scroller at `content` (made on first use) and listens on it
    // for presses and moves, and on the canvas for releases.
    void setScroller(rt::DisplayObject* content);
    // setScroller on the page clip shown now (nothing when there is none).
    void setClipScroll();

    void onTouchDown(rt::PointerEvent& e);
    void onTouchMove(rt::PointerEvent& e);
    void onTouchUp(rt::PointerEvent& e);

    // Chapter index: a press on a chapter button, and a release over one.
    void downHandler(rt::PointerEvent& e);
    void gotoChapter(rt::PointerEvent& e);

    // Donation page: show the form or the bank details, when present.
    void payPalHandler(rt::Event& e);
    void bankHandler(rt::Event& e);

    // The page clip shown now, or null.
    rt::DisplayObject* pageClip() const { return getChildByName(names::kPageSlot); }
    rt::KineticScroller* scroller() const { return _scroller.get(); }

    std::unique_ptr<rt::KineticScroller> _scroller;
    bool _mouseOver = false;
    int stY = 0;
    int _x = 0, _y = 0;

private:
    void arrive();
    void arriveIndex();
    void arriveDonation();
    void wireChapterButtons();
    void startScrollTimer();
    void needHeadingsBeside(int page);
    bool listeningForRelease_ = false;
    rt::NeededSounds neighbourHeadings_;
};

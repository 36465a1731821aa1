#pragma once
// The lesson page: one class for every ordinary page of the book. A page is
// shown by the pager; on every showing it silences the app, wires the item
// buttons of its container and plays its heading sound once. A tap on item
// button N silences the app, starts segment "_N" on the pager's mcSound1 and,
// on a page with indicator, on its mcIndi1, then names "_N" in FRAME_STR.
//
// The switches by which pages differ are data, in the symbol's props:
//   "form":         "with" (starts mcIndi1 too) or "without" (default)
//   "container":    the button container, default "btnCon1"
//   "heading":      the heading sound's name, or null for none (default)
//   "headingFirst": true to start the heading before the wiring (default false)
//   "replay":       the instance name of a control on the page that replays
//                   the heading (btnMusk, btn_takhtino), or none (default)
// The class is registered under every page class name of the book's ordinary
// pages, so each of them is this class configured by its props.
//
// The static helpers below are shared with the pages that have controls of
// their own.
#include <memory>
#include <optional>
#include <string>

#include "core/Clip.h"
#include "core/Event.h"
#include "core/Sound.h"

class LessonPage : public rt::MovieClip {
public:
    explicit LessonPage(const rt::ClipInit& init);

    // Tap on an item button (the event's current target).
    void playBtnHandler(rt::Event& e);
    // Tap on the replay control: silences the app and plays the heading made
    // on this showing again from its start; FRAME_STR is left alone.
    void playMuskHandler(rt::Event& e);

    // The switches, as read from the props.
    bool withIndicator = false;
    std::string container = "btnCon1";
    std::optional<std::string> heading;
    bool headingFirst = false;
    std::string replay;

    rt::MovieClip* parents = nullptr;      // the pager, set on every showing
    std::shared_ptr<rt::Sound> muskSound;  // the heading made on this showing

    // --- shared by the lesson pages
    // Attaches the tap handler to every button among the container's
    // children, in child order; other children are skipped.
    template <class T, class E>
    static void wireButtons(rt::DisplayObject* containerObj, T* owner, void (T::*handler)(E&));
    // The pager's mcSound1 goes to `label` and plays; when it exists and
    // `indicator` is given, the indicator does the same. Returns whether the
    // pager held a recitation track.
    static bool startOnPager(rt::MovieClip* pager, const std::string& label, rt::MovieClip* indicator);
    // The tap on an item button: stop all sound, start the tapped button's
    // segment on the pager (and the indicator, when given), then name it in
    // FRAME_STR, also when the pager holds no track.
    static void startItem(rt::Event& tap, rt::MovieClip* pager, rt::MovieClip* indicator);
    // Plays a sound from its start into sndChannel (null when no channel).
    static void playIntoChannel(const std::shared_ptr<rt::Sound>& sound);
    // The parent of `page` as a clip (the pager), or null.
    static rt::MovieClip* parentClip(rt::DisplayObject& page);
    static void touchPointInput();

private:
    void frame1();
    void wire();
    void startHeading();
};

template <class T, class E>
void LessonPage::wireButtons(rt::DisplayObject* containerObj, T* owner, void (T::*handler)(E&)) {
    auto* con = dynamic_cast<rt::Container*>(containerObj);
    if (!con) return;
    auto kids = con->children();  // a handler may not change the list, but be safe
    for (auto& c : kids)
        if (auto* b = dynamic_cast<rt::SimpleButton*>(c.get())) b->addEventListener(rt::EventType::TAP, owner, handler);
}

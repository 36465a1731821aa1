#pragma once
// The small clips that open an outside page (the maker's apps, its other
// app's store page, its Quran-part apps, its video channel) and the exit
// button. Each does the same on its first frame: decide once whether it shows
// (by the store flag of the build, or not on iOS), and listen for a tap on its
// button, or on the whole clip for the exit button. A tap opens the clip's
// link in "_blank" (a failure to open is swallowed) or quits the app at once,
// with no question and nothing to save (every setting is stored when it
// changes).
//
// They differ only by data, so they are this one class registered under each
// of their names; the table in LinkClip.cpp holds what each one does.
#include <string>

#include "core/Clip.h"
#include "core/Event.h"

class LinkClip : public rt::MovieClip {
public:
    // When a clip of the table shows; decided on its first frame.
    enum class Shown { Always, OnGooglePlayStore, NotOnIOS };

    // One row of the table. `link` is null for the exit button, which quits;
    // an empty `button` means the whole clip takes the tap.
    struct Kind {
        const char* className;
        const char* button;
        Shown shown;
        std::string (*link)(const std::string& platform);
    };

    LinkClip(const rt::ClipInit& init, const Kind& kind);

    // The row for that class name, or null.
    static const Kind* kindOf(const std::string& className);

    // The link a tap opens (empty for the exit button), as read on the first
    // frame for the platform of this run.
    const std::string& link() const { return link_; }

    void tapHandler(rt::Event& e);
    // The exit button's tap: quits the app.
    void closeHnadler(rt::Event& e);

private:
    void frame1();
    const Kind& kind_;
    std::string link_;
};

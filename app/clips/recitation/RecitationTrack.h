#pragma once
// A recitation track: the teacher's voice laid on a timeline and cut into
// labelled segments "_1".."_N". One class serves every track of the book; the
// track's record in the content (end frames, the form of each end, whether
// frame 1 also silences every sound) is all that sets one track apart.
//
// Frame 1 rests: it stops the track (and, when the record says so, every
// playing sound through the platform's global stop; no track is rewound).
// Each end frame runs its form:
//   StopAllReplay  stop; while LOOPING: stopAllSound, then play from FRAME_STR
//   PlainReplay    stop; while LOOPING: play from FRAME_STR, nothing silenced
//   AlphabetReplay the stop-all replay, except that it does not play again
//                  while the pager stands on the game page
//   GamePageReplay the plain replay, except on the game page
//   StopOnly       stop
// A replay to a label the track lacks leaves it where it stands (resting on
// frame 1 when stopAllSound rewound it, else on its end frame), silent.
#include <functional>

#include "core/Clip.h"
#include "core/Symbol.h"

class RecitationTrack : public rt::MovieClip {
public:
    explicit RecitationTrack(const rt::ClipInit& init);

    // The script of one segment end, with the form the record gives it.
    void segmentEnd(rt::EndForm form);

    // True when the document object has a pager whose current frame itself
    // carries GAME_LABEL; no pager, no label or another label: false.
    static bool pagerOnGamePage();

private:
    void frame1();
    bool frame1StopsAllSound_ = false;
};

// The scripts every track takes from its record, beside its own frame 1: a
// stop on each extra stop frame, and `end` with that end's form on each end
// frame. The loader gives one form per end.
void addTrackScripts(rt::MovieClip& track, const std::function<void(rt::EndForm)>& end);

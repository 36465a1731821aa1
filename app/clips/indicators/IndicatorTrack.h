#pragma once
// An indicator track: a silent pointer timeline cut into the same labelled
// segments as the recitation beside it. One class serves every indicator of
// the book, configured by the track record of its symbol.
//
// Frame 1 only stops the track. Each end frame runs its form:
//   PlainReplay     stop; while LOOPING: play from FRAME_STR
//   GamePageReplay  the plain replay, except while the pager stands on the
//                   game page (the alphabet circle)
//   StopOnly        stop
// An indicator never touches sound: a record that names a recitation form
// gets its silent counterpart (StopAllReplay as PlainReplay, AlphabetReplay
// as GamePageReplay), and frame1StopsAllSound is not honoured. Nothing keeps
// it in step with its recitation: each track stops and replays at its own
// end frames.
#include "core/Clip.h"
#include "core/Symbol.h"

class IndicatorTrack : public rt::MovieClip {
public:
    explicit IndicatorTrack(const rt::ClipInit& init);

    // The script of one segment end.
    void segmentEnd(rt::EndForm form);
};

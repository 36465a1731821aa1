#pragma once
// A tanween exercise page without indicator and without heading: on arrival
// it wires btnCon1 and starts segment "_3" of the pager's mcSound1, naming it
// in FRAME_STR as a tap on item 3 would.
#include "core/Clip.h"
#include "core/Event.h"

class m15 : public rt::MovieClip {
public:
    explicit m15(const rt::ClipInit& init);
    void playBtnHandler(rt::Event& e);
    rt::MovieClip* parents = nullptr;
    static constexpr const char* kArrivalLabel = "_3";

private:
    void frame1();
};

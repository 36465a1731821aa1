#pragma once
// The help button: a tap asks the app, through a bubbling event, to open the
// credits overlay.
#include "core/Clip.h"
#include "core/Event.h"

class mcHelp : public rt::MovieClip {
public:
    explicit mcHelp(const rt::ClipInit& init);
    void helpHandler(rt::Event& e);
};

#pragma once
// The bank-details panel: any tap on it hides it.
#include "core/Clip.h"
#include "core/Event.h"

class mcBankDetails : public rt::MovieClip {
public:
    explicit mcBankDetails(const rt::ClipInit& init);
    void closeHandler(rt::Event& e);
};

#pragma once
// The credits overlay: a full-screen panel shown over the app from the help
// button. It takes a picture of the app behind it for sharing, shows the
// credits in the app's language and offers sharing, rating, feedback and a
// link to our other work. It fades in when shown and fades out when closed,
// then takes itself off the display list.
#include <memory>

#include "core/Clip.h"
#include "core/DisplayObject.h"
#include "core/Event.h"

namespace rt {
class Tween;
}  // namespace rt

class CreditsScreen : public rt::MovieClip {
public:
    explicit CreditsScreen(const rt::ClipInit& init);
    ~CreditsScreen() override;

    // Fades the overlay in (it is added to the root by its caller).
    void showHandler();
    // Fades it out; completeHandler runs at the end of the fade.
    void closeHandler(rt::Event& e);
    void completeHandler();
    // Sends the language children to their language frame and wires the
    // four buttons; runs once, 200 ms after the first frame.
    void addListeners();

    void shareGenericMessageWithImage(rt::Event& e);
    void rateUsHandler(rt::Event& e);
    void sendFeedbackHandler(rt::Event& e);
    void ourWorkHandler(rt::Event& e);
    void mailHandler(rt::Event& e);

    // Whether the fade-out has started (the overlay is on its way out).
    bool isClosing() const { return closing_; }

    rt::MovieClip* rootClip = nullptr;
    std::shared_ptr<rt::BitmapData> picture;

private:
    void frame1();
    bool closing_ = false;
    int timerId_ = 0;
    std::shared_ptr<rt::Tween> tween_;
};

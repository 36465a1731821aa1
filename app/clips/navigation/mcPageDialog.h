#pragma once
// The go-to-page dialog on the main screen: the user types a page number into
// txtPage and jumps the book pager there with btnGo or Enter. Placed hidden;
// the toolbar's page button shows and hides it, a tap on the backdrop mcPopBg
// hides it. Its controls are wired 50 ms after its first frame. The typed text
// is kept across openings.
#include <memory>
#include <optional>
#include <string>

#include "core/Clip.h"

class mcPageDialog : public rt::MovieClip {
public:
    static constexpr double kWiringDelayMs = 50;
    static constexpr unsigned kEnterCharCode = 13;

    explicit mcPageDialog(const rt::ClipInit& init);

    // Restricts txtPage to digits, reads the page count from the pager and
    // shows it in txtMax, and listens on btnGo, mcPopBg and txtPage.
    void delayCall();
    // Jumps to the page typed when it is within 1..totalFrame: hides the
    // dialog, moves the pager and brings the toolbar up to date. Any other
    // text leaves the dialog open and unchanged.
    void goHandler(rt::Event& e);
    void keyHandler(rt::KeyboardEvent& e);
    void closeHandler(rt::Event& e);

    // The text of the field as a whole number: empty reads 0, leading zeros
    // are dropped; anything but digits, or a number too large for an int,
    // has no value.
    static std::optional<int> readPageNumber(const std::string& text);

    // The pager, the parent's child mcCon, once wired.
    rt::MovieClip* mcCon() const;
    int totalFrame = 0;

private:
    std::weak_ptr<rt::DisplayObject> mcCon_;
};

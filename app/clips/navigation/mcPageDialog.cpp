/*
 * Wires the dialog after a short delay, then checks the typed number against the pager's frame
 * count and moves the pager. delayCall stores the pager and its count; goHandler, reached from
 * btnGo or through keyHandler, relies on both.
 */
#include "clips/navigation/mcPageDialog.h"

#include <algorithm>
#include <limits>

#include "AppClasses.h"
#include "InstanceNames.h"
#include "Tiravel.h"
#include "core/Runtime.h"

mcPageDialog::mcPageDialog(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] {
        visible = false;
        if (rt::Runtime::hasCurrent())
            rt::Runtime::current().setTimeout(
                kWiringDelayMs, [this] { delayCall(); }, lifeToken());
    });
}

// Null before the wiring, and again once the pager is destroyed, so callers must test the result.
rt::MovieClip* mcPageDialog::mcCon() const { return dynamic_cast<rt::MovieClip*>(mcCon_.lock().get()); }

void mcPageDialog::delayCall() {
    auto* field = child<rt::TextField>("txtPage");
    if (field) field->setRestrict("0-9");

    rt::MovieClip* pager = parent() ? parent()->child<rt::MovieClip>(names::kPager) : nullptr;
    mcCon_ = pager ? pager->weak_from_this() : std::weak_ptr<rt::DisplayObject>{};
    // The count also limits the input length: 45 pages give two digits plus one, so three
    // characters. Without a pager it is 0, and no number passes the range check in goHandler.
    totalFrame = pager ? pager->totalFrames() : 0;
    if (auto* max = child<rt::TextField>("txtMax")) max->setText(std::to_string(totalFrame));
    // No more digits than a page number has, and one more for a leading zero
    // ("007"): what can name a page, and what the field's box holds.
    if (field) field->setMaxChars(int(std::to_string(std::max(totalFrame, 1)).size()) + 1);

    if (auto* go = getChildByName("btnGo")) go->addEventListener(rt::EventType::TAP, this, &mcPageDialog::goHandler);
    if (auto* bg = getChildByName("mcPopBg"))
        bg->addEventListener(rt::EventType::TAP, this, &mcPageDialog::closeHandler);
    if (field) field->addEventListener(rt::EventType::KEY_DOWN, this, &mcPageDialog::keyHandler);
}

std::optional<int> mcPageDialog::readPageNumber(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so the value is still far from the limit of long long when the
        // loop gives up on a long text.
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return int(value);
}

void mcPageDialog::keyHandler(rt::KeyboardEvent& e) {
    if (e.charCode == kEnterCharCode) goHandler(e);
}

void mcPageDialog::goHandler(rt::Event&) {
    auto* field = child<rt::TextField>("txtPage");
    auto* pager = mcCon();
    if (!field || !pager) return;
    auto page = readPageNumber(field->text());
    // Pages count from 1, so an empty field, which reads 0, is refused here. With 45 pages "007"
    // goes to page 7 and "46" does nothing.
    if (!page || *page < 1 || *page > totalFrame) return;

    visible = false;
    // The field is out of sight: let go of it, which closes a phone's keyboard.
    if (rt::Runtime::hasCurrent() && rt::Runtime::current().focus() == field) rt::Runtime::current().setFocus(nullptr);
    pager->gotoAndStop(*page);
    Tiravel* main = dynamic_cast<Tiravel*>(parent());
    if (!main) main = Tiravel::getInstance();
    // Called after the pager has moved, so that the toolbar is updated for the new page.
    if (main) main->manageNP();
}

void mcPageDialog::closeHandler(rt::Event&) { visible = false; }

TIRAVEL_REGISTER(mcPageDialog);

/*
 * Keeps the chosen amount in strDonate, which starts at the default, follows the radio buttons and
 * goes into the query on submit. The group is set up by frame1, and clickHandler does nothing
 * without it.
 */
#include "clips/navigation/mcPaypal.h"

#include "AppClasses.h"
#include "Constants.h"
#include "core/Runtime.h"
#include "utils/LinkOpener.h"

mcPaypal::mcPaypal(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { frame1(); });
}

// Only builds the address and opens nothing. The amount travels as os0, next to its label in on0.
std::string mcPaypal::requestURL(const std::string& amount) {
    return Constants::PAYPAL_WEBSCR + "?" +
           LinkOpener::query({{"cmd", "_s-xclick"},
                              {"hosted_button_id", Constants::PAYPAL_HOSTED_BUTTON_ID},
                              {"on0", "Donate amount"},
                              {"os0", amount},
                              {"currency_code", "USD"}});
}

void mcPaypal::frame1() {
    // Running frame 1 again puts the amount back to the default.
    strDonate = kDefaultAmount;
    rbGrp = rt::RadioButtonGroup::getGroup(kGroupName);
    for (int i = 1; i <= 6; ++i) {
        auto* rb = child<rt::RadioButton>("rb" + std::to_string(i));
        // A missing button is skipped and the remaining ones still join the group.
        if (!rb) continue;
        // Joining first: the group's own tap listener then runs before
        // clickHandler, which so reads the new selection.
        rbGrp->addRadioButton(rb);
        rb->addEventListener(rt::EventType::TAP, this, &mcPaypal::clickHandler);
    }
    if (auto* s = getChildByName("submit")) s->addEventListener(rt::EventType::TAP, this, &mcPaypal::submitHandler);
    if (auto* c = getChildByName("btnClose")) c->addEventListener(rt::EventType::TAP, this, &mcPaypal::closeHandler);
}

void mcPaypal::clickHandler(rt::Event&) {
    if (!rbGrp) return;
    // With nothing selected the former amount is kept, so submitHandler has a value to send.
    if (auto* selected = rbGrp->selection()) strDonate = selected->value;
}

void mcPaypal::submitHandler(rt::Event&) {
    // A request that cannot be opened leaves the form open.
    if (LinkOpener::open(requestURL(strDonate), "_top")) visible = false;
}

void mcPaypal::closeHandler(rt::Event&) { visible = false; }

TIRAVEL_REGISTER(mcPaypal);

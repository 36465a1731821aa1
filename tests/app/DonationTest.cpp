// The donation form and the bank-details panel.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "BuildSettings.h"
#include "clips/navigation/mcBankDetails.h"
#include "clips/navigation/mcPaypal.h"
#include "utils/LinkOpener.h"

using fixture::PackBuilder;

namespace {

// Drives the donation form and the bank panel by stage coordinates, with no real browser involved.
// A pack built by hand lays both panels side by side, the fixture starts it and looks the two
// clips up by instance name, and taps go through the running app. What the app tried to open is
// read back from the call log of the fake platform, so a test checks both the logged request and
// whether the panel is still visible. The taps depend on the positions set in the pack, so change
// the two together.
const char* const kAmounts[] = {"5 USD", "10 USD", "25 USD", "50 USD", "100 USD", "500 USD"};

// The form on the left (amounts in a column at x 0, submit and close below),
// the bank panel on the right with one child clip.
rt::Pack donationPack() {
    PackBuilder b;
    auto& root = b.clip("Root");
    b.box("art", 100, 60);
    auto& paypal = b.clip("mcPaypal", 1, "mcPaypal");
    for (int i = 0; i < 6; ++i) {
        std::string id = "rbSym" + std::to_string(i + 1);
        auto& rb = b.clip(id, 2, "RadioButton");
        rb.props["value"] = kAmounts[i];
        PackBuilder::place(rb, "art", "");
        // Rows are 70 apart and the art is 60 high, so amount 3 covers y 140 to 200 and a gap of
        // 10 separates neighbours.
        PackBuilder::place(paypal, id, "rb" + std::to_string(i + 1), 1, 1, 0, 70.0 * i);
    }
    b.button("submitArt");
    b.button("closeArt");
    PackBuilder::place(paypal, "submitArt", "submit", 1, 1, 0, 500);
    PackBuilder::place(paypal, "closeArt", "btnClose", 1, 1, 0, 600);
    PackBuilder::place(root, "mcPaypal", "mcPopup");

    auto& bank = b.clip("mcBankDetails", 1, "mcBankDetails");
    b.box("panel", 300, 400);
    auto& detail = b.clip("detailLine");
    PackBuilder::place(detail, "art", "");
    PackBuilder::place(bank, "panel", "");
    PackBuilder::place(bank, "detailLine", "line1", 1, 1, 10, 10);
    PackBuilder::place(root, "mcBankDetails", "mcPopup2", 1, 1, 400, 0);
    return b.pack;
}

class Donation : public ::testing::Test {
protected:
    Donation() : t(donationPack(), "donation") {
        t.start();
        form = t->root()->child<mcPaypal>("mcPopup");
        bank = t->root()->child<mcBankDetails>("mcPopup2");
    }
    // Counts from 1 and aims at the middle of the row: amount 3 gives y = 70 * 2 + 30 = 170.
    void tapAmount(int n) { t->tap(50, 70.0 * (n - 1) + 30); }
    void submit() { t->tap(50, 530); }
    // Joins the address and the second argument of each call with a space, which is why request()
    // ends in " _top".
    std::vector<std::string> opened() {
        std::vector<std::string> out;
        for (auto& c : t.fakes.platform.callsOf("openURL")) out.push_back(c.args[0] + " " + c.args[1]);
        return out;
    }
    // The amount must be passed already encoded, such as "25%20USD", so that the expectation does
    // not lean on the encoder under test.
    static std::string request(const std::string& os0) {
        return std::string(settings::PAYPAL_WEBSCR) +
               "?cmd=_s-xclick&hosted_button_id=" + settings::PAYPAL_HOSTED_BUTTON_ID +
               "&on0=Donate%20amount&os0=" + os0 + "&currency_code=USD _top";
    }

    // Declared before the runtime, so it is constructed first and destroyed last.
    fixture::FreshApp fresh_;
    fixture::AppRuntime t;
    mcPaypal* form = nullptr;
    mcBankDetails* bank = nullptr;
};

}  // namespace

TEST_F(Donation, SubmitWithoutAPickSendsTenDollarsAndHides) {
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->rbGrp->numRadioButtons(), 6u);
    submit();
    // The first row is "5 USD", so the default is a value of its own and not simply the top
    // button.
    EXPECT_EQ(opened(), std::vector<std::string>{request("10%20USD")});
    EXPECT_FALSE(form->visible);
}

TEST_F(Donation, TheThirdAmountIsSentAndKeptAcrossHidingAndShowing) {
    tapAmount(3);
    EXPECT_EQ(form->strDonate, "25 USD");
    submit();
    ASSERT_FALSE(form->visible);
    form->visible = true;  // the pager shows it again
    // No amount is tapped between the two submits, so the second request proves that the pick
    // outlives hiding.
    submit();
    EXPECT_EQ(opened(), (std::vector<std::string>{request("25%20USD"), request("25%20USD")}));

    form->visible = true;
    tapAmount(5);
    tapAmount(5);  // tapping the selected one again keeps it
    submit();
    EXPECT_EQ(opened().back(), request("100%20USD"));
}

TEST_F(Donation, AFailedOpenLeavesTheFormOpenAndCloseSendsNothing) {
    t.fakes.platform.failOpen = true;
    EXPECT_NO_THROW(submit());
    // The fake logs the attempt even when it fails, so one entry here means tried, not opened.
    EXPECT_EQ(opened().size(), 1u);
    EXPECT_TRUE(form->visible);

    t.fakes.platform.failOpen = false;
    t->tap(50, 630);  // btnClose
    EXPECT_FALSE(form->visible);
    // Still the one entry from the failed attempt: closing added none.
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(Donation, EveryQueryValueIsPercentEncoded) {
    EXPECT_EQ(LinkOpener::encode("Az09-._~"), "Az09-._~");
    // A raw & or = would split the value into further query fields, and a raw # would end the
    // query.
    EXPECT_EQ(LinkOpener::encode("10 USD&x=1/2?#+%"), "10%20USD%26x%3D1%2F2%3F%23%2B%25");
    EXPECT_EQ(LinkOpener::encode("\xC3\xA9"), "%C3%A9");  // UTF-8 bytes, upper-case hex
    EXPECT_EQ(mcPaypal::requestURL("a&b"), std::string(settings::PAYPAL_WEBSCR) + "?cmd=_s-xclick&hosted_button_id=" +
                                               LinkOpener::encode(settings::PAYPAL_HOSTED_BUTTON_ID) +
                                               "&on0=Donate%20amount&os0=a%26b&currency_code=USD");
}

TEST_F(Donation, AnyTapOnTheBankPanelHidesIt) {
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(t.fakes.platform.callsOf("touchPointInput").size(), 1u);
    struct Case {
        const char* where;
        double x, y;
    } cases[] = {{"its art", 650, 300}, {"a child clip", 460, 30}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.where);
        // A tap hides the panel, so it has to be shown again before the next case.
        bank->visible = true;
        t->tap(c.x, c.y);
        EXPECT_FALSE(bank->visible);
    }
}

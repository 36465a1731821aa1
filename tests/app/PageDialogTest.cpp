// The go-to-page dialog: typing a page number and jumping the pager there.
#include "NavigationFixture.h"

using navfx::NavBook;

namespace {

// The dialog opened by the toolbar's page button on page 5.
void openOnPage5(NavBook& run) {
    run.start();
    run.pager()->gotoAndStop(5);
    Tiravel::getInstance()->manageNP();
    run.tap(run.root()->getChildByName("btnPage"));
    ASSERT_TRUE(run.dialog()->visible);
}

}  // namespace

TEST(PageDialog, JumpsOnlyToAPageOfTheBook) {
    struct Case {
        const char* typed;
        const char* held;  // what the field takes of it: a page number's digits and a leading zero
        int page;          // 0: no jump
    } cases[] = {
        {"1", "1", 1},
        {"92", "92", 92},
        {"93", "93", 0},
        {"0", "0", 0},
        {"", "", 0},
        {"007", "007", 7},
        {"123456789012345678901234567890", "123", 0},
        {"4294967301", "429", 0},  // 2^32 + 5 neither fits nor wraps round to page 5
        {"5", "5", 5},             // the page shown: no move, but the dialog closes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        NavBook run;
        openOnPage5(run);
        run.typeInDialog(c.typed);
        ASSERT_EQ(run.dialogField()->text(), c.held);
        run.toolbarPage()->setText("--");
        run.tap(run.dialog()->getChildByName("btnGo"));
        if (c.page > 0) {
            EXPECT_FALSE(run.dialog()->visible);
            EXPECT_EQ(run.pager()->currentFrame(), c.page);
            EXPECT_EQ(run.toolbarPage()->text(), Tiravel::getPageNumber(c.page, 92));
        } else {
            EXPECT_TRUE(run.dialog()->visible);
            EXPECT_EQ(run.pager()->currentFrame(), 5);
            EXPECT_EQ(run.toolbarPage()->text(), "--");
            EXPECT_EQ(run.dialogField()->text(), c.held);
        }
    }
}

TEST(PageDialog, ReadsTheFieldAsAWholeNumber) {
    EXPECT_EQ(mcPageDialog::readPageNumber(""), 0);
    EXPECT_EQ(mcPageDialog::readPageNumber("007"), 7);
    EXPECT_EQ(mcPageDialog::readPageNumber("2147483647"), 2147483647);
    EXPECT_EQ(mcPageDialog::readPageNumber("2147483648"), std::nullopt);
    EXPECT_EQ(mcPageDialog::readPageNumber("12a"), std::nullopt);
    EXPECT_EQ(mcPageDialog::readPageNumber("-3"), std::nullopt);
}

TEST(PageDialog, EnterActsAsTheGoButtonAndClosesTheKeyboard) {
    NavBook run;
    openOnPage5(run);
    run.typeInDialog("40");
    EXPECT_EQ(run.t.fakes.platform.callsOf("keyboard").back().args[0], "show");

    run.r->keyDown('a', 65);  // another key is left to the field
    run.r->tick();
    EXPECT_TRUE(run.dialog()->visible);
    EXPECT_EQ(run.pager()->currentFrame(), 5);

    run.r->keyDown(13, 13);
    run.r->tick();
    EXPECT_FALSE(run.dialog()->visible);
    EXPECT_EQ(run.pager()->currentFrame(), 40);
    EXPECT_EQ(run.toolbarPage()->text(), "40");
    EXPECT_EQ(run.t.fakes.platform.callsOf("keyboard").back().args[0], "hide");
}

TEST(PageDialog, RefusesLettersAndShowsThePageCount) {
    NavBook run;
    openOnPage5(run);
    run.typeInDialog("a1b2 c");
    EXPECT_EQ(run.dialogField()->text(), "12");
    EXPECT_EQ(run.dialog()->child<rt::TextField>("txtMax")->text(), "92");
    EXPECT_EQ(run.dialog()->totalFrame, 92);
}

TEST(PageDialog, BackdropClosesItAndTheTextIsKept) {
    NavBook run;
    openOnPage5(run);
    run.typeInDialog("40");
    run.r->tap(10, 10);  // the backdrop, clear of the field and the button
    EXPECT_FALSE(run.dialog()->visible);
    EXPECT_EQ(run.pager()->currentFrame(), 5);

    run.tap(run.root()->getChildByName("btnPage"));
    EXPECT_TRUE(run.dialog()->visible);
    EXPECT_EQ(run.dialogField()->text(), "40");
    run.tap(run.dialog()->getChildByName("btnGo"));
    EXPECT_EQ(run.pager()->currentFrame(), 40);

    // Reopened after the jump, it still shows what was typed.
    run.tap(run.root()->getChildByName("btnPage"));
    EXPECT_EQ(run.dialogField()->text(), "40");
}

TEST(PageDialog, DoesNothingBeforeItsWiring) {
    NavBook run;
    run.launch();
    EXPECT_FALSE(run.dialog()->visible);

    run.dialog()->visible = true;
    run.dialogField()->setText("40");
    run.r->advance(40);
    run.tap(run.dialog()->getChildByName("btnGo"));
    run.r->tap(10, 10);  // the backdrop, clear of the field and the button
    EXPECT_EQ(run.pager()->currentFrame(), 1);
    EXPECT_TRUE(run.dialog()->visible);
    EXPECT_EQ(run.dialog()->child<rt::TextField>("txtMax")->text(), "");
    run.typeInDialog("x");
    EXPECT_EQ(run.dialogField()->text(), "x");  // not yet restricted

    run.r->advance(50);  // past the 50 ms wiring
    run.dialogField()->setText("40");
    run.tap(run.dialog()->getChildByName("btnGo"));
    EXPECT_EQ(run.pager()->currentFrame(), 40);
    EXPECT_FALSE(run.dialog()->visible);
}

// The book pager: arrivals, the kinetic scroller binding, getDiff, the
// chapter index and the donation page.
#include "ShellFixture.h"
#include "core/KineticScroller.h"

namespace shellfx {
namespace {

using PagerArrivals = ShellTest;

TEST_F(PagerArrivals, EveryArrivalStopsSilencesAndBindsExactlyThePagesMarkedToScroll) {
    // Scrolling pages at both ends and between, the chapter index among them.
    const std::set<int> scrollable = {1, 3, 7, 40, 41, 90, 91};
    build({.pages = kBookPages, .scrollPages = scrollable});
    launch();
    enterMain();
    // Page 1 was arrived on when the main screen was built; then page by page.
    int bound = 0;
    for (int p = 1; p <= kBookPages; ++p) {
        SCOPED_TRACE(p);
        if (p > 1) {
            alif()->gotoAndPlay(2);
            pager()->gotoAndPlay(p);
            EXPECT_FALSE(pager()->isPlaying());
            EXPECT_TRUE(fakes().audio.playing().empty());
            EXPECT_EQ(alif()->currentFrame(), 1);
            rt().advance(100);
        }
        auto* clip = pager()->pageClip();
        bool isBound = pager()->scroller() && clip && pager()->scroller()->content() == clip;
        EXPECT_EQ(isBound, scrollable.count(p) == 1);
        bound += isBound;
    }
    EXPECT_EQ(bound, int(scrollable.size()));
}

// A page's heading plays in the very tick it is turned to: on every arrival
// the headings of the page and of those beside it are asked for ahead, and
// the ones no longer beside are let go.
TEST_F(PagerArrivals, AsksAheadForTheHeadingsOfThePagesBesideAndLetsGoOfTheRest) {
    rt::Pack pack = buildPack({});
    auto& pagerDef = pack.symbols.at("Pager");
    for (int p : {4, 5, 6, 8}) {
        rt::SymbolDef page = pack.symbols.at("Page");
        page.id = "Page" + std::to_string(p);
        page.props["heading"] = "head" + std::to_string(p);
        pack.symbols[page.id] = page;
        for (auto& pl : pagerDef.children)
            if (pl.name == "clip" && pl.from == p) pl.symbol = page.id;
    }
    t = std::make_unique<fixture::AppRuntime>(std::move(pack), "shell");
    t->registry.add<RestingTrack>("RestingTrack");
    t->make();
    launch();
    enterMain();
    auto headings = [&] {
        std::vector<std::string> out;
        for (auto& [sound, n] : fakes().audio.needed())
            if (sound.rfind("head", 0) == 0) out.push_back(sound + " x" + std::to_string(n));
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(headings(), V{}) << "page 1: none beside";
    showPage(3);
    EXPECT_EQ(headings(), (V{"head4 x1"}));
    showPage(5);
    EXPECT_EQ(headings(), (V{"head4 x1", "head5 x1", "head6 x1"}));
    showPage(6);
    EXPECT_EQ(headings(), (V{"head5 x1", "head6 x1"}));
    showPage(7);
    EXPECT_EQ(headings(), (V{"head6 x1", "head8 x1"}));
    showPage(1);
    EXPECT_EQ(headings(), V{});
}

TEST_F(PagerArrivals, ScrollerIsBound50msAfterArrivalToTheClipShownThen) {
    launch();
    enterMain();
    showPage(5);  // not scrollable
    rt().advance(100);
    auto* scroller = pager()->scroller();
    ASSERT_TRUE(scroller);  // made for page 1, the chapter index
    EXPECT_NE(scroller->content(), pager()->pageClip());

    showPage(7);
    double arrived = rt().now();
    rt().setClock(arrived + 49);
    rt().tick();
    EXPECT_NE(scroller->content(), pager()->pageClip());
    rt().setClock(arrived + 50);
    rt().tick();
    EXPECT_EQ(scroller->content(), pager()->pageClip());
    EXPECT_EQ(pager()->scroller(), scroller);  // one scroller for every page
    const auto& o = scroller->options();
    EXPECT_EQ(o.windowWidth, 750);
    EXPECT_EQ(o.windowHeight, 1334);
    EXPECT_EQ(o.holdDistance, 10);
    EXPECT_FALSE(o.stickToFinger);
    EXPECT_EQ(o.easeDuration, 0.5);
    EXPECT_EQ(o.scrollPercent, 0);

    // Leaving a scrollable page within 50 ms: the timer binds what is shown then.
    showPage(9);
    rt().setClock(rt().now() + 20);
    showPage(8);
    rt().advance(100);
    EXPECT_EQ(scroller->content(), pager()->pageClip());
    EXPECT_EQ(pager()->currentFrame(), 8);
}

TEST_F(PagerArrivals, DragScrollsThePageAndGetDiffMeasuresFromThePress) {
    launch();
    enterMain();
    showPage(7);
    rt().advance(100);
    auto* clip = pager()->pageClip();
    rt().pointerDown(300, 1000);
    for (int y = 990; y >= 700; y -= 10) rt().pointerMove(300, y);
    rt().tick();
    EXPECT_LT(clip->y, -200);  // the page followed the finger
    int moved = static_cast<int>(std::abs(clip->y));
    EXPECT_EQ(pager()->getDiff(), moved);
    rt().pointerUp(300, 700);
    rt().tick();
    EXPECT_FALSE(pager()->_mouseOver);

    clip->y = -200.9;
    rt().pointerDown(300, 1000);
    rt().tick();
    EXPECT_EQ(pager()->stY, 200);
    clip->y = -150.2;
    EXPECT_EQ(pager()->getDiff(), 49);  // |200 - 150.2|, fraction cut
    clip->y = -250;
    EXPECT_EQ(pager()->getDiff(), 50);
    clip->y = -300;
    rt().pointerDown(300, 1000);  // a second press while one is under way
    rt().tick();
    EXPECT_EQ(pager()->stY, 200);
    rt().pointerUp(300, 1000);
    rt().tick();

    // The next page compares with the press made on the earlier one.
    showPage(9);
    EXPECT_EQ(pager()->getDiff(), 200);
    showPage(1);
    EXPECT_EQ(pager()->stY, 0);
    EXPECT_EQ(pager()->getDiff(), 0);
}

// btn5 stands at (100, 650) in the index clip, 120 x 80; label "_5" is page 7.
TEST_F(PagerArrivals, ChapterButtonJumpsUnlessDraggedOrScrolledMoreThan50) {
    struct Case {
        const char* name;
        int dx, scroll;
        bool jumps;
    } cases[] = {
        {"no movement", 0, 0, true},        {"50 sideways", 50, 0, true}, {"51 sideways", 51, 0, false},
        {"50 back sideways", -50, 0, true}, {"scrolled 50", 0, 50, true}, {"scrolled 51", 0, 51, false},
    };
    launch();
    enterMain();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        showPage(3);
        showPage(1);
        rt().advance(100);
        auto* list = pager()->child<rt::Container>("mcBookMe")->getChildByName("mcWinBookList");
        list->visible = true;
        auto* index = pager()->pageClip();
        double px = 160, py = 690;
        rt().pointerDown(px, py);
        rt().tick();
        index->y = -c.scroll;
        rt().pointerUp(px + c.dx, py - c.scroll);
        rt().tick();
        if (c.jumps) {
            EXPECT_EQ(page(), 7);
            EXPECT_EQ(pageText(), "07");
            EXPECT_TRUE(visible("btnPrev"));
            EXPECT_TRUE(visible("btnNext"));
            EXPECT_FALSE(list->visible);
        } else {
            EXPECT_EQ(page(), 1);
            EXPECT_TRUE(list->visible);
        }
    }
}

TEST_F(PagerArrivals, ChapterReleaseOverAnotherButtonJumpsToThatChapter) {
    launch();
    enterMain();
    rt().pointerDown(130, 230);  // btn1
    rt().pointerUp(130, 380);    // btn2: label "_2", page 3
    rt().tick();
    EXPECT_EQ(page(), 3);
    // Only the buttons of mcChaptersBtn are wired.
    showPage(1);
    auto* chapters = pager()->child<rt::Container>("clip")->child<rt::Container>("mcChaptersBtn");
    EXPECT_FALSE(chapters->getChildByName("notAButton")->hasEventListener(rt::EventType::POINTER_UP));
    EXPECT_TRUE(chapters->getChildByName("btn5")->hasEventListener(rt::EventType::POINTER_UP));
}

TEST_F(PagerArrivals, PageOneHidesTheMaskAndResetsThePressRecord) {
    launch();
    enterMain();
    EXPECT_FALSE(pager()->getChildByName("mcMask")->visible);
    pager()->_x = 99;
    pager()->_y = 99;
    pager()->_mouseOver = true;
    showPage(2);
    showPage(1);
    EXPECT_EQ(pager()->_x, 0);
    EXPECT_EQ(pager()->_y, 0);
    EXPECT_FALSE(pager()->_mouseOver);
}

TEST_F(PagerArrivals, DonationPageHidesItsButtonsInStoreBuilds) {
    build({.pages = kBookPages});
    launch();
    enterMain();
    showPage(kBookPages);
    auto* paypal = pager()->getChildByName("btnPaypal");
    auto* bank = pager()->getChildByName("btnBankTransfer");
    ASSERT_TRUE(paypal && bank);
    EXPECT_EQ(paypal->visible, !Constants::isGooglePlayStore);
    EXPECT_EQ(bank->visible, !Constants::isGooglePlayStore);
    EXPECT_TRUE(paypal->hasEventListener(rt::EventType::TAP));
    // The handlers show their popup (the buttons are the only way to them).
    rt::Event tap(rt::EventType::TAP);
    pager()->payPalHandler(tap);
    EXPECT_TRUE(pager()->getChildByName("mcPopup")->visible);
    EXPECT_FALSE(pager()->getChildByName("mcPopup2")->visible);
    pager()->bankHandler(tap);
    EXPECT_TRUE(pager()->getChildByName("mcPopup2")->visible);
    // Elsewhere there is no popup: nothing happens.
    showPage(5);
    pager()->payPalHandler(tap);
    pager()->bankHandler(tap);
    EXPECT_EQ(page(), 5);
}

// The donation page's own buttons, tapped where they stand: a store build
// hides them, so they take no tap; any other build shows them, each opens its
// popup, and the form sends its request.
TEST_F(PagerArrivals, DonationButtonsOpenTheirPopupsOnlyOutsideStoreBuilds) {
    build({.pages = kBookPages, .donationForms = true});
    launch();
    enterMain();
    showPage(kBookPages);
    rt().advance(100);
    auto* form = pager()->getChildByName("mcPopup");
    auto* panel = pager()->getChildByName("mcPopup2");
    ASSERT_TRUE(form && panel);
    rt().tap(150, 430);  // btnPaypal
    rt().tap(350, 430);  // btnBankTransfer
    if (Constants::isGooglePlayStore) {
        EXPECT_FALSE(form->visible);
        EXPECT_FALSE(panel->visible);
        return;
    }
    EXPECT_TRUE(form->visible);
    EXPECT_TRUE(panel->visible);
    rt().tap(500, 600);  // anywhere on the bank panel hides it
    EXPECT_FALSE(panel->visible);
    rt().tap(145, 525);  // the third amount
    rt().tap(50, 585);   // submit
    EXPECT_FALSE(form->visible);
    auto opened = fakes().platform.callsOf("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].args[0].find("os0=15%20USD"), std::string::npos) << opened[0].args[0];
    EXPECT_EQ(opened[0].args[1], "_top");
}

}  // namespace
}  // namespace shellfx

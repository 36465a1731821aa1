// The main screen: the toolbar's wiring window, the page moves, back, pause,
// the page dialog, the loop toggle and stopping all sound.
#include "ShellFixture.h"

namespace shellfx {
namespace {

using ShellToolbar = ShellTest;

TEST_F(ShellToolbar, ToolbarRespondsOnlyAfter50msAndThenShowsPageOne) {
    launch();
    rt().advance(50);
    tapAt(kPlay);  // main screen entered now
    double entered = rt().now();
    rt().setClock(entered + 49);
    alif()->gotoAndPlay(2);
    // Not yet wired: pause, back, next, the page button and the loop toggle.
    tapAt(kPause);
    EXPECT_TRUE(alif()->isPlaying());
    EXPECT_FALSE(fakes().audio.playing().empty());
    tapAt(kBack);
    EXPECT_EQ(root()->currentFrame(), kMainFrame);
    tapAt(kNext);
    tapAt(kPage);
    tapAt(kLoop);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(pageText(), "");
    EXPECT_FALSE(visible("mcPageDialog"));
    EXPECT_TRUE(Tiravel::LOOPING);
    rt().setClock(entered + 50);
    rt().tick();
    EXPECT_EQ(pageText(), "01");
    EXPECT_FALSE(visible("btnPrev"));
    EXPECT_TRUE(visible("btnNext"));
    tapAt(kPause);
    EXPECT_EQ(alif()->currentFrame(), 1);
    EXPECT_TRUE(fakes().audio.playing().empty());
    tapAt(kNext);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(pageText(), "02");
}

// Ticks fall every 41.7 ms: a tap that comes 54..70 ms after the main screen
// is entered is handled in the same tick as the 50 ms wiring, after it.
TEST_F(ShellToolbar, TapAfterTheWiringDelayCountsInTheTickThatWires) {
    for (double after : {54.0, 62.0, 70.0}) {
        SCOPED_TRACE(after);
        if (t) {
            t->runtime.reset();
            t.reset();
            fresh();
        }
        launch();
        rt().advance(50);
        tapAt(kPlay);  // main screen entered now
        rt().advance(after);
        rt().pointerDown(kNext.x + 10, kNext.y + 10);
        rt().pointerUp(kNext.x + 10, kNext.y + 10);
        rt().advance(rt().frameIntervalMs());
        EXPECT_EQ(page(), 2);
        EXPECT_EQ(pageText(), "02");
    }
}

enum class Move { SwipeForward, SwipeBack, TapNext, TapPrev };

TEST_F(ShellToolbar, PageMoveTable) {
    struct Case {
        const char* name;
        int from;
        Move move;
        int to;
        const char* text;  // "" : txtPage not rewritten
        bool prev, next;
    } cases[] = {
        {"forward swipe on page 1", 1, Move::SwipeForward, 2, "02", true, true},
        {"backward swipe on page 1 does nothing", 1, Move::SwipeBack, 1, "", false, true},
        {"forward swipe on the last page stays", 12, Move::SwipeForward, 12, "", true, false},
        {"backward swipe on the last page", 12, Move::SwipeBack, 11, "11", true, true},
        {"swipe 9 to 10", 9, Move::SwipeForward, 10, "10", true, true},
        {"swipe 10 to 9", 10, Move::SwipeBack, 9, "09", true, true},
        {"next 9 to 10", 9, Move::TapNext, 10, "10", true, true},
        {"prev 10 to 9", 10, Move::TapPrev, 9, "09", true, true},
        {"next onto the last page hides next", 11, Move::TapNext, 12, "12", true, false},
        {"prev onto page 1 hides prev", 2, Move::TapPrev, 1, "01", false, true},
        {"next is hidden on the last page", 12, Move::TapNext, 12, "", true, false},
        {"prev is hidden on page 1", 1, Move::TapPrev, 1, "", false, true},
    };
    launch();
    enterMain();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        showPage(c.from);
        root()->child<rt::TextField>("txtPage")->setText("");
        switch (c.move) {
        case Move::SwipeForward: doc()->gotoLeft(); break;
        case Move::SwipeBack: doc()->gotoRight(); break;
        case Move::TapNext: tapAt(kNext); break;
        case Move::TapPrev: tapAt(kPrev); break;
        }
        EXPECT_EQ(page(), c.to);
        EXPECT_FALSE(pager()->isPlaying());
        EXPECT_EQ(pageText(), c.text);
        EXPECT_EQ(visible("btnPrev"), c.prev);
        EXPECT_EQ(visible("btnNext"), c.next);
    }
}

TEST_F(ShellToolbar, PageMovesRewindThePageTracksFirst) {
    launch();
    enterMain();
    // On the last page a forward swipe rewinds both tracks and stays.
    showPage(12);
    sound1()->gotoAndPlay(4);
    indi1()->gotoAndPlay(4);
    doc()->gotoLeft();
    EXPECT_EQ(page(), 12);
    EXPECT_EQ(sound1()->currentFrame(), 1);
    EXPECT_FALSE(sound1()->isPlaying());
    EXPECT_EQ(indi1()->currentFrame(), 1);
    EXPECT_FALSE(indi1()->isPlaying());

    // Elsewhere the rewind comes before the move: the old page's recitation
    // is stopped by its rewind, then the page changes.
    showPage(5);
    sound1()->gotoAndPlay(2);
    auto oldTrack = std::dynamic_pointer_cast<rt::MovieClip>(sound1()->shared_from_this());
    bool rewoundBeforeMove = false;
    pager()->addFrameScript(6, [&] { rewoundBeforeMove = oldTrack->currentFrame() == 1; });
    tapAt(kNext);
    EXPECT_TRUE(rewoundBeforeMove);
    EXPECT_EQ(page(), 6);
}

TEST_F(ShellToolbar, SwipeMovesDoNothingOffTheMainScreen) {
    // The pager also stands on frame 11, which lacks the label "main".
    launch({.pagerFrom = 11});
    doc()->gotoLeft();
    doc()->gotoRight();
    EXPECT_EQ(root()->currentFrame(), 2);

    root()->gotoAndStop(11);
    ASSERT_NE(pager(), nullptr);
    pager()->gotoAndStop(3);
    doc()->gotoLeft();
    EXPECT_EQ(page(), 3);
    doc()->gotoRight();
    EXPECT_EQ(page(), 3);

    root()->gotoAndStop(kMainFrame);
    pager()->gotoAndStop(3);
    doc()->gotoLeft();
    EXPECT_EQ(page(), 4);
}

TEST_F(ShellToolbar, BackFromPage37GoesToPageOneSilently) {
    build({.pages = 40});
    launch();
    enterMain();
    showPage(37);
    auto* list = pager()->child<rt::Container>("mcBookMe")->getChildByName("mcWinBookList");
    list->visible = true;
    sound1()->gotoAndPlay(2);
    alif()->gotoAndPlay(2);
    ASSERT_FALSE(fakes().audio.playing().empty());
    tapAt(kBack);
    EXPECT_EQ(root()->currentFrame(), kMainFrame);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(pageText(), "01");
    EXPECT_FALSE(visible("btnPrev"));
    EXPECT_TRUE(visible("btnNext"));
    EXPECT_FALSE(list->visible);
    EXPECT_TRUE(fakes().audio.playing().empty());
    EXPECT_EQ(alif()->currentFrame(), 1);
}

TEST_F(ShellToolbar, BackFromPageOneReturnsToTheStartScreenAndLoopingIsOnAgainNextTime) {
    launch();
    enterMain();
    EXPECT_TRUE(Tiravel::LOOPING);
    tapAt(kLoop);
    EXPECT_FALSE(Tiravel::LOOPING);
    tapAt(kLoop);
    EXPECT_TRUE(Tiravel::LOOPING);
    tapAt(kLoop);
    EXPECT_FALSE(Tiravel::LOOPING);

    tapAt(kBack);
    EXPECT_EQ(root()->currentFrame(), 2);
    EXPECT_EQ(root()->currentLabel(), std::optional<std::string>("play"));
    EXPECT_EQ(pager(), nullptr);
    EXPECT_EQ(named("mcDedicate"), nullptr);  // the dedication ran again and left
    EXPECT_FALSE(Tiravel::LOOPING);           // nothing stores the toggle...
    enterMain();                              // ...and the start screen was wired again
    EXPECT_EQ(root()->currentFrame(), kMainFrame);
    EXPECT_TRUE(Tiravel::LOOPING);  // a fresh toggle on its frame 1
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(pageText(), "01");
    // Re-entering did not double any handler: one tap is one page.
    tapAt(kNext);
    EXPECT_EQ(page(), 2);
}

TEST_F(ShellToolbar, StopAllSoundOnTheMainScreen) {
    build({.pages = 12, .silentPages = {5}});
    launch();
    enterMain();
    for (int p : {4, 5}) {
        SCOPED_TRACE(p);
        showPage(p);
        bool hasTrack = p != 5;
        ASSERT_EQ(sound1() != nullptr, hasTrack);
        if (hasTrack) sound1()->gotoAndPlay(3);
        alif()->gotoAndPlay(3);
        indi1()->gotoAndPlay(3);
        rt::Event tap(rt::EventType::TAP);
        doc()->playHeadingHandler(tap);
        ASSERT_FALSE(fakes().audio.playing().empty());
        Tiravel::stopAllSound();
        EXPECT_TRUE(fakes().audio.playing().empty());
        if (hasTrack) {
            EXPECT_EQ(sound1()->currentFrame(), 1);
            EXPECT_FALSE(sound1()->isPlaying());
        }
        EXPECT_EQ(alif()->currentFrame(), 1);
        EXPECT_FALSE(alif()->isPlaying());
        // The indicator is left alone.
        EXPECT_EQ(indi1()->currentFrame(), 3);
        EXPECT_TRUE(indi1()->isPlaying());
    }
}

// The tracks are sent back only past the main timeline's frame 3: a track
// playing while the root stands on frame 3 plays on, on frame 4 it is rewound.
TEST_F(ShellToolbar, StopAllSoundRewindsTheTracksOnlyPastMainFrame3) {
    launch({.pagerFrom = 3});
    for (auto [frame, rewound] : {std::pair{3, false}, std::pair{4, true}}) {
        SCOPED_TRACE(frame);
        root()->gotoAndStop(frame);
        ASSERT_TRUE(pager());
        pager()->gotoAndStop(4);
        ASSERT_TRUE(sound1());
        sound1()->gotoAndPlay(3);
        Tiravel::stopAllSound();
        EXPECT_EQ(sound1()->currentFrame(), rewound ? 1 : 3);
        EXPECT_EQ(sound1()->isPlaying(), !rewound);
    }
}

TEST_F(ShellToolbar, PauseRewindsTheRecitationButNotTheIndicator) {
    launch();
    enterMain();
    showPage(4);
    sound1()->gotoAndPlay(3);
    indi1()->gotoAndPlay(3);
    tapAt(kPause);
    EXPECT_EQ(sound1()->currentFrame(), 1);
    EXPECT_FALSE(sound1()->isPlaying());
    EXPECT_TRUE(fakes().audio.playing().empty());
    EXPECT_TRUE(indi1()->isPlaying());
    EXPECT_EQ(page(), 4);
}

TEST_F(ShellToolbar, PageButtonTogglesTheDialog) {
    launch();
    enterMain();
    tapAt(kPage);
    EXPECT_TRUE(visible("mcPageDialog"));
    tapAt(kPage);
    EXPECT_FALSE(visible("mcPageDialog"));

    TearDown();
    fresh();
    build({.pages = 12, .silentPages = {}, .alphabetTrack = true, .pageDialog = false});
    launch();
    enterMain();
    tapAt(kPage);  // no dialog: nothing happens
    EXPECT_EQ(root()->currentFrame(), kMainFrame);
}

}  // namespace
}  // namespace shellfx

// Bookmarks: the ribbon on the pager, the list window and its rows, and the
// marks kept under "arrBookMe" in the settings store.
#include "NavigationFixture.h"

#include <filesystem>

using navfx::marksJson;
using navfx::NavBook;
using Step = rt::SharedObject::FlushStep;

namespace {

// Flushes of the store, counted without failing any.
struct FlushCounter {
    // Counts one per flush, at the step that opens the temporary file; the later steps of the same
    // flush pass through the hook uncounted.
    int flushes = 0;
    FlushCounter() {
        // The hook returns false so that no step fails; a true would make that step fail, as the
        // crash test further down does. It captures this, so the counter has to stay where it was
        // made. There is one hook for the whole store: a test that sets its own while a counter
        // lives stops the counting.
        rt::SharedObject::setFaultHook([this](Step s) {
            if (s == Step::OpenTemp) ++flushes;
            return false;
        });
    }
    // An empty hook takes the place of ours, or the next flush after this scope would call into a
    // counter that is gone.
    ~FlushCounter() { rt::SharedObject::setFaultHook({}); }
};

// Gives the positions that hold a JSON true, which are the marked page numbers. The comparison is
// by type as well as value, so 1 and "true" are not marks: [false, true, 1, "true", null, true]
// gives {1, 5}.
std::vector<int> trueIndexes(const nlohmann::json& list) {
    std::vector<int> out;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == true) out.push_back(int(i));
    return out;
}

}  // namespace

// The list has 93 entries because a page number is used directly as its index: pages 1 to 92, with
// slot 0 belonging to no page.
TEST(BookmarkStore, FirstRunStoresAFalseFlagPerPageBeforeAnyTap) {
    NavBook run;
    // Made before start, since the flush to be counted happens while the app starts.
    FlushCounter counter;
    run.start();
    auto stored = run.stored();
    ASSERT_TRUE(stored.is_object());
    ASSERT_TRUE(stored["arrBookMe"].is_array());
    EXPECT_EQ(stored["arrBookMe"].size(), 93u);
    EXPECT_TRUE(trueIndexes(stored["arrBookMe"]).empty());
    EXPECT_EQ(counter.flushes, 1);
    EXPECT_EQ(run.ribbonLabel(), "gray");
    EXPECT_FALSE(run.window()->visible);
}

// A stored value is fitted to 93 entries by page number; anything but a list
// counts as no marks at all, and entries that are not booleans as false.
TEST(BookmarkStore, StoredValueIsFittedToThePageCount) {
    // The last field is the number of flushes that starting up may cause. It is 0 only for the
    // list that already has 93 booleans, so a good store is not rewritten at every launch. In the
    // last case the six entries keep their marks at 1 and 5, the 1, "true" and null become false,
    // and 87 more false entries follow.
    struct Case {
        const char* what;
        nlohmann::json stored;
        std::vector<int> marks;  // after start
        int flushes;
    } cases[] = {
        {"92 entries: one false appended", marksJson(92, {5, 91}), {5, 91}, 1},
        {"100 entries: the last 7 dropped", marksJson(100, {5, 92, 95, 99}), {5, 92}, 1},
        {"93 entries: kept, not rewritten", marksJson(93, {7}), {7}, 0},
        {"an empty list", nlohmann::json::array(), {}, 1},
        {"a text", "3,12,40", {}, 1},
        {"an object", {{"12", true}}, {}, 1},
        {"entries of other kinds", {false, true, 1, "true", nullptr, true}, {1, 5}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NavBook run;
        // Seeded before the counter exists, so that only what start itself writes is counted.
        run.seedStore({{"lang", "hi"}, {"arrBookMe", c.stored}});
        FlushCounter counter;
        run.start();
        ASSERT_TRUE(Tiravel::arrBookMe.has_value());
        EXPECT_EQ(Tiravel::arrBookMe->size(), 93u);
        EXPECT_EQ(run.marksInMemory(), c.marks);
        EXPECT_EQ(counter.flushes, c.flushes);
        auto stored = run.stored();
        // Fitting the marks must leave the other settings in the same store as they were.
        EXPECT_EQ(stored["lang"], "hi");
        if (c.flushes > 0) {
            EXPECT_EQ(stored["arrBookMe"].size(), 93u);
            EXPECT_EQ(trueIndexes(stored["arrBookMe"]), c.marks);
        }
    }
}

// Page 92 uses the last slot of the list, so an index off by one or a list one entry short would
// lose this mark.
TEST(BookmarkRibbon, MarkingTheLastPageSurvivesARestart) {
    NavBook run;
    run.start();
    run.showPage(92);
    run.tap(run.ribbon());
    EXPECT_EQ(run.ribbonLabel(), "red");
    EXPECT_EQ(run.marksInMemory(), std::vector<int>{92});
    EXPECT_EQ(trueIndexes(run.stored()["arrBookMe"]), std::vector<int>{92});

    run.tap(run.bookMe()->getChildByName("btnBookmarks"));
    ASSERT_EQ(run.rows().size(), 1u);
    // The row shows the page number itself, the same number as the index of its flag.
    EXPECT_EQ(run.rows()[0]->child<rt::TextField>("txtPageNumber")->text(), "92");

    run.restart();
    EXPECT_EQ(run.marksInMemory(), std::vector<int>{92});
    EXPECT_EQ(run.ribbonLabel(), "gray");  // page 1
    run.showPage(92);
    // The ribbon takes its colour on the frame tick after a page move, so the label is read only
    // after one more frame.
    run.frame();
    EXPECT_EQ(run.ribbonLabel(), "red");
}

// With the list open, a mark made by the ribbon or by the add button shows a
// row at once, and the add and remove buttons swap.
TEST(BookmarkRibbon, MarkAndUnmarkWithTheListOpen) {
    // Page 12 is marked and unmarked twice, first by the ribbon and then by the window's two
    // buttons. After each tap the ribbon, the rows and the stored list have to agree, whichever
    // control was used.
    NavBook run;
    run.start();
    run.showPage(12);
    run.tap(run.bookMe()->getChildByName("btnBookmarks"));
    ASSERT_TRUE(run.window()->visible);
    EXPECT_TRUE(run.rows().empty());
    // The add button stands for an unmarked page and the remove button for a marked one; one of
    // the two shows at a time.
    EXPECT_TRUE(run.inWindow("btnAddBookMark")->visible);
    EXPECT_FALSE(run.inWindow("btnRemoveBookmark")->visible);

    run.tap(run.ribbon());
    EXPECT_EQ(run.ribbonLabel(), "red");
    EXPECT_EQ(run.rowPages(), std::vector<int>{12});
    EXPECT_EQ(trueIndexes(run.stored()["arrBookMe"]), std::vector<int>{12});
    EXPECT_FALSE(run.inWindow("btnAddBookMark")->visible);
    EXPECT_TRUE(run.inWindow("btnRemoveBookmark")->visible);

    run.tap(run.ribbon());
    EXPECT_EQ(run.ribbonLabel(), "gray");
    EXPECT_TRUE(run.rows().empty());
    EXPECT_TRUE(trueIndexes(run.stored()["arrBookMe"]).empty());

    run.tap(run.inWindow("btnAddBookMark"));
    EXPECT_EQ(run.ribbonLabel(), "red");
    EXPECT_EQ(run.rowPages(), std::vector<int>{12});
    EXPECT_TRUE(run.inWindow("btnRemoveBookmark")->visible);
    run.tap(run.inWindow("btnRemoveBookmark"));
    EXPECT_EQ(run.ribbonLabel(), "gray");
    EXPECT_TRUE(run.rows().empty());
    EXPECT_TRUE(run.inWindow("btnAddBookMark")->visible);
    EXPECT_TRUE(trueIndexes(run.stored()["arrBookMe"]).empty());
    // None of the four changes may close the list as a side effect.
    EXPECT_TRUE(run.window()->visible);
}

// A ribbon on its way between "gray" and "red", moving or stopped there,
// takes a tap without changing a mark.
TEST(BookmarkRibbon, ATapWhileTheRibbonIsBetweenItsFramesChangesNoMark) {
    // With six frames the ribbon needs several ticks from "gray" to "red", so a tap can land on
    // frame 2 or 3. Frame 5 lies past "red" and carries neither label as well.
    NavBook run(6);  // "gray" on frame 1, "red" on frame 4
    run.start();
    run.showPage(12);
    run.tap(run.ribbon());
    ASSERT_EQ(run.ribbonLabel(), "(between)");
    ASSERT_TRUE(run.ribbon()->isPlaying());
    // The mark is set by the tap itself, not by the ribbon's arrival at "red".
    EXPECT_EQ(run.marksInMemory(), std::vector<int>{12});

    // Were this second tap taken as a toggle, it would remove the mark just made, while the ribbon
    // still went on to "red".
    run.tap(run.ribbon());
    EXPECT_EQ(run.marksInMemory(), std::vector<int>{12});
    EXPECT_EQ(trueIndexes(run.stored()["arrBookMe"]), std::vector<int>{12});
    run.frame();
    ASSERT_EQ(run.ribbonLabel(), "red");
    EXPECT_FALSE(run.ribbon()->isPlaying());

    // This is the stopped case: the ribbon rests on frame 5 and is not playing, so a check of
    // isPlaying alone would let the tap through.
    run.ribbon()->gotoAndStop(5);
    run.tap(run.ribbon());
    EXPECT_EQ(run.marksInMemory(), std::vector<int>{12});
    EXPECT_EQ(trueIndexes(run.stored()["arrBookMe"]), std::vector<int>{12});

    // Back on a labelled frame the same tap works again and removes the mark, so the ignored taps
    // have not left the ribbon dead.
    run.ribbon()->gotoAndStop("red");
    run.tap(run.ribbon());
    EXPECT_TRUE(run.marksInMemory().empty());
    EXPECT_TRUE(trueIndexes(run.stored()["arrBookMe"]).empty());
}

// The pages are passed as 40, 3, 12, but the store holds one flag per page, so the rows come out
// in page order: 3 at y 162, 12 one row height lower, 40 two row heights lower.
TEST(BookmarkList, RowsStandInPageOrderFromY162Down) {
    NavBook run;
    run.seedStore({{"arrBookMe", marksJson(93, {40, 3, 12})}});
    run.start();
    run.showPage(12);
    run.tap(run.bookMe()->getChildByName("btnBookmarks"));
    auto rows = run.rows();
    ASSERT_EQ(rows.size(), 3u);
    const int pages[] = {3, 12, 40};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(pages[i]);
        EXPECT_EQ(rows[i]->num, pages[i]);
        EXPECT_EQ(rows[i]->child<rt::TextField>("txtPageNumber")->text(), std::to_string(pages[i]));
        EXPECT_EQ(rows[i]->x, 0);
        EXPECT_EQ(rows[i]->y, 162 + navfx::kRowHeight * double(i));
    }
    // Closing the list by its button also rebuilds the rows.
    (*Tiravel::arrBookMe)[3] = false;
    // The flag of page 3 was cleared directly in memory, without any button, so its row can only
    // disappear if this tap builds the rows again from the list.
    run.tap(run.bookMe()->getChildByName("btnBookmarks"));
    EXPECT_FALSE(run.window()->visible);
    EXPECT_EQ(run.rowPages(), (std::vector<int>{12, 40}));
}

// Page 12 stays on screen throughout. Deleting row 40 must not touch the ribbon, which belongs to
// the shown page; deleting row 12 must, because there the row and the ribbon speak of the same
// flag.
TEST(BookmarkList, RemovingARowOfAnotherPageLeavesTheRibbonRemovingTheShownPageTurnsItGray) {
    NavBook run;
    run.seedStore({{"arrBookMe", marksJson(93, {12, 40})}});
    run.start();
    run.showPage(12);
    run.frame();
    ASSERT_EQ(run.ribbonLabel(), "red");
    run.tap(run.bookMe()->getChildByName("btnBookmarks"));

    run.tap(run.rowFor(40)->getChildByName("btnDeleteBook"));
    EXPECT_EQ(run.ribbonLabel(), "red");
    EXPECT_EQ(run.rowPages(), std::vector<int>{12});
    EXPECT_EQ(trueIndexes(run.stored()["arrBookMe"]), std::vector<int>{12});

    // The row is looked up again by its page instead of being kept from before, since the first
    // deletion changed the rows.
    run.tap(run.rowFor(12)->getChildByName("btnDeleteBook"));
    EXPECT_EQ(run.ribbonLabel(), "gray");
    EXPECT_TRUE(run.rows().empty());
    EXPECT_TRUE(trueIndexes(run.stored()["arrBookMe"]).empty());
    // The shown page has no mark any more, so the window offers to add one again.
    EXPECT_TRUE(run.inWindow("btnAddBookMark")->visible);
}

TEST(BookmarkList, OpeningARowShowsItsPageClosesTheListAndRefreshesTheToolbar) {
    NavBook run;
    run.seedStore({{"arrBookMe", marksJson(93, {3, 40})}});
    run.start();
    run.showPage(3);
    run.tap(run.bookMe()->getChildByName("btnBookmarks"));

    run.tap(run.rowFor(40)->getChildByName("btnOpen"));
    EXPECT_EQ(run.pager()->currentFrame(), 40);
    EXPECT_FALSE(run.window()->visible);
    EXPECT_EQ(run.toolbarPage()->text(), "40");
    EXPECT_TRUE(run.root()->getChildByName("btnPrev")->visible);
    EXPECT_TRUE(run.root()->getChildByName("btnNext")->visible);
    // The toolbar is right as soon as the tap is done, but the ribbon needs this frame to follow
    // the page.
    run.frame();
    EXPECT_EQ(run.ribbonLabel(), "red");

    // The row of the page already shown: no move, but the list closes and
    // the toolbar is rewritten.
    run.tap(run.bookMe()->getChildByName("btnBookmarks"));
    // A text the toolbar would not show for a page: finding "40" afterwards proves it was written
    // again and not just left over.
    run.toolbarPage()->setText("--");
    // Remembers where the trace stands, because the first opening of page 40 may have left its own
    // lines there.
    size_t before = run.t.fakes.traceLines.size();
    run.tap(run.rowFor(40)->getChildByName("btnOpen"));
    EXPECT_EQ(run.pager()->currentFrame(), 40);
    EXPECT_FALSE(run.window()->visible);
    EXPECT_EQ(run.toolbarPage()->text(), "40");
    // Only lines added by the second opening are searched. One that names the pager with 40 would
    // mean it was sent to the page it already shows.
    for (size_t i = before; i < run.t.fakes.traceLines.size(); ++i)
        EXPECT_EQ(run.t.fakes.traceLines[i].find("root.mcCon 40"), std::string::npos) << run.t.fakes.traceLines[i];
}

// Whatever moves the pager, the ribbon rests on the new page's colour one
// frame tick after the move.
TEST(BookmarkRibbon, FollowsThePageWithinOneTickOfEveryMove) {
    NavBook run;
    // The marked pages are picked so that most moves change the colour: the ribbon should read
    // red, gray, red, gray, red, red, gray, red along the chain of moves.
    run.seedStore({{"arrBookMe", marksJson(93, {2, 4, 40})}});
    run.start();
    auto& r = *run.r;
    // Moves through the midpoint before the release, so the pager sees a drag and not just two
    // distant points. A swipe to the right, from 100 to 400, goes to the next page, and one to the
    // left goes back.
    auto swipe = [&](double fromX, double toX) {
        r.pointerDown(fromX, 900);
        r.pointerMove((fromX + toX) / 2, 900);
        r.pointerUp(toX, 900);
        r.tick();
    };
    // The moves form a chain, each starting on the page where the one before ended: 1, 2, 3, 4, 3,
    // 2, 40, 1, 4. Reordering or dropping one changes the page expected of those after it.
    struct Move {
        const char* what;
        std::function<void()> act;
        int page;
    } moves[] = {
        {"toolbar next", [&] { run.tap(run.root()->getChildByName("btnNext")); }, 2},
        {"toolbar next again", [&] { run.tap(run.root()->getChildByName("btnNext")); }, 3},
        {"swipe to the next page", [&] { swipe(100, 400); }, 4},
        {"toolbar previous", [&] { run.tap(run.root()->getChildByName("btnPrev")); }, 3},
        {"swipe to the previous page", [&] { swipe(400, 100); }, 2},
        {"go-to-page dialog",
         [&] {
             // The dialog is made visible directly, as only what its go button does matters here.
             run.dialog()->visible = true;
             run.typeInDialog("40");
             run.tap(run.dialog()->getChildByName("btnGo"));
         },
         40},
        {"chapter index",
         [&] {
             // Moves the pager and refreshes the toolbar by direct calls, without tapping a
             // chapter button.
             run.pager()->gotoAndStop(1);
             Tiravel::getInstance()->manageNP();
             r.tick();
         },
         1},
        {"bookmark row",
         [&] {
             // The list has to be open before the row of page 4 can be tapped.
             run.tap(run.bookMe()->getChildByName("btnBookmarks"));
             run.tap(run.rowFor(4)->getChildByName("btnOpen"));
         },
         4},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        m.act();
        ASSERT_EQ(run.pager()->currentFrame(), m.page);
        // This single frame is the whole allowance: the label is checked straight after it.
        run.frame();
        bool marked = m.page == 2 || m.page == 4 || m.page == 40;
        EXPECT_EQ(run.ribbonLabel(), marked ? "red" : "gray");
    }
}

TEST(BookmarkList, RowsScrollInTheirOwnWindow) {
    NavBook run;
    run.seedStore({{"arrBookMe", marksJson(93, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11})}});
    run.start();
    run.tap(run.bookMe()->getChildByName("btnBookmarks"));
    auto* con = run.rowContainer();
    ASSERT_EQ(run.rows().size(), 10u);
    EXPECT_EQ(run.bookMe()->_scroller.content(), con);
    EXPECT_EQ(run.bookMe()->_scroller.options().windowHeight, 610);
    EXPECT_EQ(run.bookMe()->_scroller.options().windowWidth, 750);

    // The bounds give the place of the second row on screen, and the drag starts inside it, on a
    // row and not on empty space.
    rt::Rect row = run.rows()[1]->getBounds();
    double x = row.x + 100, y = row.y + row.h / 2;
    auto& r = *run.r;
    r.pointerDown(x, y);
    // The 160 pixels are covered in four steps of 40 with a frame after each, so the scroller can
    // follow the finger as it moves.
    for (int step = 1; step <= 4; ++step) {
        r.pointerMove(x, y - 40 * step);
        run.frame();
    }
    r.pointerUp(x, y - 160);
    // Gives the motion after the release time to run out, so that y is read at rest and any
    // overshoot has come back within the limit.
    r.advance(2000);
    EXPECT_LT(con->y, 0);
    EXPECT_GE(con->y, run.bookMe()->_scroller.minY());
    EXPECT_EQ(run.marksInMemory().size(), 10u);  // a drag opens and deletes nothing
    EXPECT_EQ(run.pager()->currentFrame(), 1);
}

// A crash at any step of a flush leaves the marks of the last complete
// write, never a torn file; the marks in memory stay and go out with the next
// change.
TEST(BookmarkStore, InterruptedWriteKeepsThePreviousMarks) {
    // The steps stand in the order a flush takes them, which is what makes everything before the
    // rename lose the new mark and the step after it keep it.
    const Step steps[] = {Step::OpenTemp, Step::Write, Step::Sync, Step::Close, Step::Rename, Step::SyncDir};
    for (Step failing : steps) {
        SCOPED_TRACE(int(failing));
        NavBook run;
        run.seedStore({{"lang", "ur"}, {"arrBookMe", marksJson(93, {12})}});
        run.start();
        run.showPage(40);
        // Only the chosen step fails, so the flush breaks off exactly there.
        rt::SharedObject::setFaultHook([failing](Step s) { return s == failing; });
        run.tap(run.ribbon());
        // Cleared before the restart, so that the new run reads and writes the store undisturbed.
        rt::SharedObject::setFaultHook({});
        EXPECT_EQ(run.marksInMemory(), (std::vector<int>{12, 40}));

        // The rename is the commit point: a failure after it has written the new marks.
        const bool committed = failing == Step::SyncDir;
        run.restart();
        // For SyncDir the new file is already in place and both 12 and 40 come back. For the five
        // earlier steps the old file was never replaced, so only 12 does.
        EXPECT_EQ(run.marksInMemory(), committed ? (std::vector<int>{12, 40}) : (std::vector<int>{12}));
        EXPECT_EQ(run.stored()["lang"], "ur");
        for (auto& entry : std::filesystem::directory_iterator(run.t.storeDir))
            EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
    }
}

TEST(BookmarkStore, AFailedFlushIsWrittenAgainWithTheNextChange) {
    NavBook run;
    run.start();
    run.showPage(12);
    // Start has already written its list of false flags, so the failure hits only the flush caused
    // by the tap.
    rt::SharedObject::setFaultHook([](Step s) { return s == Step::Write; });
    run.tap(run.ribbon());
    rt::SharedObject::setFaultHook({});
    EXPECT_TRUE(trueIndexes(run.stored()["arrBookMe"]).empty());

    run.showPage(40);
    // Without this frame the ribbon would still stand on the colour of page 12, and the tap would
    // not be taken as marking page 40.
    run.frame();  // the ribbon turns back to gray
    run.tap(run.ribbon());
    // A flush writes the whole list from memory, so the mark of page 12 that failed to go out goes
    // out together with that of page 40.
    EXPECT_EQ(trueIndexes(run.stored()["arrBookMe"]), (std::vector<int>{12, 40}));
}

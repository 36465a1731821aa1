// The random-order alphabet exercise: the deal, tile taps on the main
// screen's alphabet track, the game page and the heading replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BookFixture.h"
#include "Tiravel.h"
#include "clips/pages/mcRandomWormala.h"

using bookfx::Book;
using bookfx::Session;
using bookfx::TrackPlan;
using fixture::PackBuilder;
using rt::EndForm;

namespace {

// Pager frame 3 (labelled "_1_2") holds the exercise with `tiles` letter
// tiles and `shapes` plain shapes (placed after tile `shapeAt`); the main
// screen holds the alphabet track with 34 segments of 10 frames.
Book exerciseBook(int tiles, int shapes = 0, int shapeAt = 0) {
    Book bk(4);
    std::vector<int> ends;
    // Ends fall on 11, 21 and so on up to 341. With no labels given, addTrack starts a segment on
    // the frame after the previous end, so letter 7 runs from frame 62 to 71.
    for (int k = 1; k <= 34; ++k) ends.push_back(10 * k + 1);
    bookfx::addTrack(bk.b,
                     TrackPlan{"mcAlifSnd", rt::TrackKind::Recitation, ends, {EndForm::AlphabetReplay}, true, {}});
    bk.alphabetOnMain("mcAlifSnd");
    // A tile's current frame is the letter it shows, which dealt() and tileShowing() read back.
    bk.b.clip("tile", 34);
    bk.b.box("dot", 10, 10);
    bk.b.clip("musk", 1);
    bk.b.sound("betarteeb_huruf", 20);
    auto& alim = bk.b.clip("alim", 1);
    for (int i = 0; i < tiles; ++i) {
        // The shapes enter the child list just before tile `shapeAt`: with 7 the order is t6,
        // shape0, t7. A `shapeAt` of `tiles` or more places none.
        if (i == shapeAt)
            for (int s = 0; s < shapes; ++s) PackBuilder::place(alim, "dot", "shape" + std::to_string(s));
        PackBuilder::place(alim, "tile", "t" + std::to_string(i), 1, 1, 60.0 * i, 0);
    }
    auto& p = bk.b.clip("mcRandomWormala", 1);
    PackBuilder::place(p, "alim", "mcRandomAlim");
    PackBuilder::place(p, "musk", "btnMusk");
    bk.page(3, "mcRandomWormala");
    bk.pagerLabel(Tiravel::GAME_LABEL, 3);
    // Frame 2 holds nothing, so going there and back to 3 takes the page away and builds it anew.
    bk.page(2, "");
    return bk;
}

// The letters in child order; the cast passes over plain shapes, so they add no entry.
std::vector<int> dealt(Session& run) {
    std::vector<int> out;
    auto* alim = run.page()->child<rt::Container>("mcRandomAlim");
    for (auto& c : alim->children())
        if (auto* t = dynamic_cast<rt::MovieClip*>(c.get())) out.push_back(t->currentFrame());
    return out;
}

rt::MovieClip* tileShowing(Session& run, int n) {
    auto* alim = run.page()->child<rt::Container>("mcRandomAlim");
    for (auto& c : alim->children())
        if (auto* t = dynamic_cast<rt::MovieClip*>(c.get()); t && t->currentFrame() == n) return t;
    return nullptr;
}

}  // namespace

TEST(AlphabetExercise, DealsEachLetterOnceToThirtyTilesAndANewOrderEachVisit) {
    Book bk = exerciseBook(30);
    Session run(bk.b.pack, 3);
    auto first = dealt(run);
    ASSERT_EQ(first.size(), 30u);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    // Thirty tiles use up the whole pool, so the sorted deal must be exactly 1 to 30, with no gap
    // or double.
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(sorted[size_t(n - 1)], n);
    // A tile left playing would run on through its 34 frames and show other letters. The static
    // cast holds because this book places no shapes.
    for (auto& c : run.page()->child<rt::Container>("mcRandomAlim")->children())
        EXPECT_FALSE(static_cast<rt::MovieClip*>(c.get())->isPlaying());
    EXPECT_TRUE(run.playing("betarteeb_huruf"));
    run.pager()->gotoAndStop(2);
    run.pager()->gotoAndStop(3);
    EXPECT_NE(dealt(run), first) << "a fresh deal on the next visit";
}

TEST(AlphabetExercise, APlainShapeAmongTheTilesTakesANumberThatShowsNowhere) {
    Book bk = exerciseBook(29, 1, 7);
    Session run(bk.b.pack, 3);
    std::vector<std::set<int>> visits;
    for (int v = 0; v < 6; ++v) {
        auto d = dealt(run);
        std::set<int> s(d.begin(), d.end());
        EXPECT_EQ(d.size(), 29u);
        EXPECT_EQ(s.size(), 29u) << "distinct letters";
        EXPECT_TRUE(*s.begin() >= 1 && *s.rbegin() <= 30);
        visits.push_back(s);
        run.pager()->gotoAndStop(2);
        run.pager()->gotoAndStop(3);
    }
    bool missingChanged = false;
    // One visit that differs from the first is enough: two separate deals may well leave out the
    // same letter.
    for (auto& s : visits) missingChanged |= s != visits.front();
    EXPECT_TRUE(missingChanged) << "the missing letter is drawn anew";
}

TEST(AlphabetExercise, TenTilesShowTenDistinctLettersOfThirty) {
    Book bk = exerciseBook(10);
    Session run(bk.b.pack, 3);
    auto d = dealt(run);
    std::set<int> s(d.begin(), d.end());
    EXPECT_EQ(s.size(), 10u);
    EXPECT_GE(*s.begin(), 1);
    EXPECT_LE(*s.rbegin(), 30);
}

TEST(AlphabetExercise, DealFollowsTheRandomSource) {
    struct Case {
        double r;
        std::vector<int> expected;
    };
    // r = 0 always takes the pool's first entry, r just below 1 its last.
    const Case cases[] = {{0.0, {1, 2, 3, 4, 5}}, {0.9999999, {30, 29, 28, 27, 26}}};
    for (const auto& c : cases) {
        Book bk = exerciseBook(5);
        // The session starts on the empty frame 2, so that the random source can be swapped before
        // frame 3 deals.
        Session run(bk.b.pack, 2);
        rt::ScriptedRandom scripted({c.r});
        run.r->services().random = &scripted;
        run.pager()->gotoAndStop(3);
        EXPECT_EQ(dealt(run), c.expected);
        // `scripted` is destroyed before `run`, so the runtime gets its own source back first and
        // is not left with a dangling pointer.
        run.r->services().random = &run.t.fakes.random;
    }
    Book bk = exerciseBook(1);
    Session run(bk.b.pack, 2);
    rt::ScriptedRandom scripted({0.0, 0.5, 0.999});
    run.r->services().random = &scripted;
    // Both bounds can come out: 0 gives 3, 0.5 gives 5 and 0.999 gives 6.
    EXPECT_EQ(mcRandomWormala::randomRange(3, 6), 3);
    EXPECT_EQ(mcRandomWormala::randomRange(3, 6), 5);
    EXPECT_EQ(mcRandomWormala::randomRange(3, 6), 6);
    run.r->services().random = &run.t.fakes.random;
}

TEST(AlphabetExercise, TileTapPlaysItsLetterOnceOnTheGamePage) {
    Book bk = exerciseBook(30);
    Session run(bk.b.pack, 3);
    auto* tile = tileShowing(run, 7);
    ASSERT_NE(tile, nullptr);
    Session::tapOn(tile);
    EXPECT_FALSE(run.playing("betarteeb_huruf"));
    EXPECT_EQ(Tiravel::FRAME_STR, "_7");
    EXPECT_EQ(run.alif()->currentFrame(), 62);
    EXPECT_TRUE(run.playing("mcAlifSnd_7"));
    // Nine frames on from 62 is 71, the segment's end, where the track goes back to frame 1 and
    // rests.
    run.frames(9);  // end 7 at frame 71
    EXPECT_EQ(run.alif()->currentFrame(), 1) << "no repeat on the game page";
    EXPECT_FALSE(run.alif()->isPlaying());
    EXPECT_EQ(Tiravel::FRAME_STR, "_7");
    run.frames(30);
    EXPECT_EQ(run.count("play mcAlifSnd_7"), 1u);
    // Another tile cuts nothing but starts its own letter.
    Session::tapOn(tileShowing(run, 12));
    EXPECT_EQ(run.alif()->currentFrame(), 112);
    EXPECT_EQ(Tiravel::FRAME_STR, "_12");
}

TEST(AlphabetExercise, ReplayControlStopsTheLetterAndReplaysTheHeading) {
    Book bk = exerciseBook(30);
    Session run(bk.b.pack, 3);
    Session::tapOn(tileShowing(run, 3));
    // Letter 3 runs from frame 22 to 31, so two frames in it has not ended, and the return to
    // frame 1 must come from the control.
    run.frames(2);
    Session::tapOn(run.page()->getChildByName("btnMusk"));
    // One play from entering the page, one from the control.
    EXPECT_EQ(run.count("play betarteeb_huruf"), 2u);
    EXPECT_TRUE(run.playing("betarteeb_huruf"));
    EXPECT_EQ(run.alif()->currentFrame(), 1);
    EXPECT_EQ(Tiravel::FRAME_STR, "_3");
}

TEST(AlphabetExercise, WithoutTheMainScreenTrackATileOnlyNamesItsLetter) {
    Book bk = exerciseBook(30);
    // Taken out before the Session starts, so that the main screen is built without the track.
    bk.root->children.erase(std::remove_if(bk.root->children.begin(), bk.root->children.end(),
                                           [](auto& p) { return p.name == "mcAlifBaTaSnd"; }),
                            bk.root->children.end());
    Session run(bk.b.pack, 3);
    Session::tapOn(tileShowing(run, 4));
    EXPECT_EQ(Tiravel::FRAME_STR, "_4");
    // The tap still stops the heading, though no letter follows.
    EXPECT_TRUE(run.audio().playing().empty());
}

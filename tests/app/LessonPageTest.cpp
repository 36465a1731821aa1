// The lesson-page protocol and the pages with controls of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "BookFixture.h"
#include "InstanceNames.h"
#include "Tiravel.h"
#include "clips/navigation/BookPager.h"
#include "clips/pages/LessonPage.h"

using bookfx::Book;
using bookfx::Session;
using bookfx::TrackPlan;
using fixture::PackBuilder;
using rt::EndForm;

namespace {

// Runs lesson pages in miniature books to pin down what a tap, an arrival and a page turn do, and
// in which order. The page() helper puts named buttons in a container on a page clip of the given
// class, and the tests add a track, place the page on a pager frame and open a Session on the
// finished pack. A tapped button's name becomes a segment label, which moves the recitation track
// and the indicator and is kept in Tiravel::FRAME_STR. Order is checked in the audio log and the
// trace lines, the outcome in the clips' current frames.
rt::SymbolDef& page(Book& bk, const std::string& id, const std::string& cls, nlohmann::json props,
                    const std::string& container = "btnCon1",
                    std::vector<std::string> btns = {"btn1", "btn2", "btn3"}) {
    bookfx::addButtons(bk.b, id + "_btns", btns);
    auto& p = bk.b.clip(id, 1, cls);
    p.props = std::move(props);
    PackBuilder::place(p, id + "_btns", container);
    return p;
}

// Keeps the lines in their logged order, so a test can tell from the index which clip moved first.
std::vector<std::string> linesWith(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

}  // namespace

TEST(LessonPage, SegmentLabelRemovesOnlyTheFirstBtn) {
    // The rest of the name is kept as text: "btn07" keeps its zero, "xbtn5" loses the middle and
    // gives "_x5", and "item4" merely gains the underscore.
    const std::pair<const char*, const char*> cases[] = {
        {"btn3", "_3"}, {"btn12", "_12"}, {"btn07", "_07"}, {"btnbtn2", "_btn2"}, {"item4", "_item4"}, {"xbtn5", "_x5"},
    };
    for (auto [name, label] : cases) EXPECT_EQ(names::segmentLabel(name), label) << name;
}

TEST(LessonPage, TapSilencesThenStartsRecitationThenIndicatorThenNamesTheLabel) {
    Book bk;
    bookfx::addTrack(bk.b, bookfx::shortTrack("trk"));
    bookfx::addTrack(bk.b, bookfx::shortTrack("trkIndi", EndForm::PlainReplay, rt::TrackKind::Indicator));
    auto& p = page(bk, "pg", "MAJREEEHA", {{"form", "with"}, {"heading", "jayed_alif"}});
    PackBuilder::place(p, "trkIndi", "mcIndi1");
    bk.b.sound("jayed_alif", 20);
    bk.page(2, "pg", "trk");
    Session run(bk.b.pack);
    EXPECT_TRUE(run.playing("jayed_alif")) << "the heading, started last on arrival, is heard";
    EXPECT_EQ(Tiravel::sndChannel->sound(), "jayed_alif");
    // Both marks are taken after the arrival, so what the page did on its own is left out of the
    // comparisons below.
    size_t mark = run.audio().log.size();
    size_t traceMark = run.t.fakes.traceLines.size();
    Session::tapOn(run.button("btnCon1", "btn2"));
    // The heading's own channel is stopped first, then all sound, and the item starts last. A stop
    // after the start would silence the new item.
    EXPECT_EQ(run.audioOps(mark), (std::vector<std::string>{"stop jayed_alif", "stopAll", "play trk_2"}));
    std::vector<std::string> trace(run.t.fakes.traceLines.begin() + long(traceMark), run.t.fakes.traceLines.end());
    auto starts = linesWith(trace, "_2 (goto)");
    // One jump belongs to the recitation track and one to the indicator. The two checks below fix
    // that order.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NE(starts[0].find("root.mcCon.mcSound1 16"), std::string::npos) << starts[0];
    EXPECT_NE(starts[1].find("root.mcCon.clip.mcIndi1 16"), std::string::npos) << starts[1];
    EXPECT_EQ(Tiravel::FRAME_STR, "_2");
    // A second tap on the playing item restarts it from its label.
    run.frames(4);
    Session::tapOn(run.button("btnCon1", "btn2"));
    // Four frames had passed since the first tap, so being on 16 again shows a restart and not a
    // tap that was ignored.
    EXPECT_EQ(run.track()->currentFrame(), 16);
    EXPECT_EQ(run.inPage("mcIndi1")->currentFrame(), 16);
    EXPECT_EQ(run.count("play trk_2", mark), 2u);
}

TEST(LessonPage, Btn07StartsLabel07NotLabel7) {
    Book bk;
    // Segments start one frame after the previous end, so _7 lies at 60 + 1 = 61.
    TrackPlan plan{"trk", rt::TrackKind::Recitation, {10, 20, 30, 40, 50, 60, 70, 80}, {EndForm::StopAllReplay}, false,
                   {}};
    auto& trk = bookfx::addTrack(bk.b, plan);
    // The extra labels give each name a frame of its own. Reading "07" as a number would land on
    // 61 instead of 75, and removing both "btn" parts would lead to _2 instead of _btn2 at 45.
    PackBuilder::label(trk, "_07", 75);
    PackBuilder::label(trk, "_btn2", 45);
    page(bk, "pg", "alhamdo_mc", {{"form", "without"}}, "btnCon1", {"btn07", "btnbtn2", "btn7"});
    bk.page(2, "pg", "trk");
    Session run(bk.b.pack);
    const std::tuple<const char*, int, const char*> cases[] = {
        {"btn07", 75, "_07"}, {"btnbtn2", 45, "_btn2"}, {"btn7", 61, "_7"}};
    for (auto [btn, frame, label] : cases) {
        Session::tapOn(run.button("btnCon1", btn));
        EXPECT_EQ(run.track()->currentFrame(), frame) << btn;
        EXPECT_EQ(Tiravel::FRAME_STR, label);
    }
}

TEST(LessonPage, HeadingBeforeOrAfterWiringOrNone) {
    struct Case {
        const char* name;
        nlohmann::json props;
        bool heading;
    };
    const Case cases[] = {
        {"after wiring", {{"heading", "Musk"}}, true},
        {"before wiring", {{"heading", "Musk"}, {"headingFirst", true}}, true},
        {"none", {{"heading", nullptr}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Book bk;
        bookfx::addTrack(bk.b, bookfx::shortTrack("trk"));
        bk.b.sound("Musk", 20);
        page(bk, "pg", "khada_zabar_clip", c.props);
        bk.page(2, "pg", "trk");
        // An empty frame without page or track, so the test can leave page 2 and come back to it.
        bk.page(3, "", "");
        Session run(bk.b.pack);
        EXPECT_EQ(run.playing("Musk"), c.heading);
        EXPECT_EQ(run.audio().playing().size(), c.heading ? 1u : 0u) << "the arrival silenced everything else";
        Session::tapOn(run.button("btnCon1", "btn1"));
        EXPECT_FALSE(run.playing("Musk")) << "a tap cuts the heading";
        EXPECT_TRUE(run.playing("trk_1"));
        // Leaving and coming back plays the heading again; FRAME_STR stays.
        run.pager()->gotoAndStop(3);
        run.pager()->gotoAndStop(2);
        // One play for the first arrival and one for the return.
        EXPECT_EQ(run.count("play Musk"), c.heading ? 2u : 0u);
        EXPECT_EQ(Tiravel::FRAME_STR, "_1");
    }
}

TEST(LessonPage, WithoutRecitationTrackATapOnlyNamesTheLabel) {
    Book bk;
    bookfx::addTrack(bk.b, bookfx::shortTrack("trkIndi", EndForm::PlainReplay, rt::TrackKind::Indicator));
    auto& p = page(bk, "pg", "MAJREEEHA", {{"form", "with"}});
    PackBuilder::place(p, "trkIndi", "mcIndi1");
    // No track is named, so the pager has no mcSound1 to start on this frame.
    bk.page(2, "pg");
    Session run(bk.b.pack);
    size_t mark = run.audio().log.size();
    Session::tapOn(run.button("btnCon1", "btn3"));
    EXPECT_EQ(Tiravel::FRAME_STR, "_3");
    EXPECT_EQ(run.inPage("mcIndi1")->currentFrame(), 1) << "the indicator starts only with a recitation";
    // A tap still silences everything here, even though it has nothing to play.
    EXPECT_EQ(run.audioOps(mark), (std::vector<std::string>{"stopAll"}));
}

TEST(LessonPage, NonButtonChildrenOfTheContainerAreSkipped) {
    Book bk;
    bookfx::addTrack(bk.b, bookfx::shortTrack("trk"));
    auto& con = bookfx::addButtons(bk.b, "con", {"btn1"});
    bk.b.clip("artClip", 1);
    // Named like a button but built as a plain clip, so this checks that the kind of child decides
    // and not its name.
    PackBuilder::place(con, "artClip", "btn2");
    auto& p = bk.b.clip("pg", 1, "alhamdo_mc");
    PackBuilder::place(p, "con", "btnCon1");
    bk.page(2, "pg", "trk");
    Session run(bk.b.pack);
    Session::tapOn(run.button("btnCon1", "btn2"));
    EXPECT_EQ(run.track()->currentFrame(), 1);
    EXPECT_EQ(Tiravel::FRAME_STR, "_1") << "untouched";
    Session::tapOn(run.button("btnCon1", "btn1"));
    // The real button in the same container still works: skipping one child must not end the
    // wiring of the others.
    EXPECT_EQ(run.track()->currentFrame(), 2);
}

TEST(LessonPage, PageTurnRewindsBothTracksBeforeThePagerMoves) {
    // Both ways of turning a page have to rewind the tracks, so the same checks run for each.
    const std::pair<const char*, std::function<void()>> turns[] = {
        {"next button",
         [] {
             rt::Event e(rt::EventType::TAP);
             Tiravel::getInstance()->nextHandler(e);
         }},
        {"swipe", [] { Tiravel::getInstance()->gotoLeft(); }},
    };
    for (const auto& [name, turn] : turns) {
        SCOPED_TRACE(name);
        Book bk;
        bookfx::addTrack(bk.b, bookfx::shortTrack("trk"));
        bookfx::addTrack(bk.b, bookfx::shortTrack("trkIndi", EndForm::PlainReplay, rt::TrackKind::Indicator));
        auto& p = page(bk, "pg", "MAJREEEHA", {{"form", "with"}});
        PackBuilder::place(p, "trkIndi", "mcIndi1");
        bk.page(2, "pg", "trk");
        bk.page(3, "pg", "trk");
        Session run(bk.b.pack);
        Session::tapOn(run.button("btnCon1", "btn1"));
        run.frames(3);
        // Kept for comparing addresses only. The turn replaces this clip, so it must not be used
        // through this pointer afterwards.
        auto* oldIndi = run.inPage("mcIndi1");
        size_t traceMark = run.t.fakes.traceLines.size();
        turn();
        std::vector<std::string> trace(run.t.fakes.traceLines.begin() + long(traceMark), run.t.fakes.traceLines.end());
        // Returns a position in the trace, so that comparing two results with < compares the
        // moments at which the lines were logged.
        auto at = [&](const std::string& part) {
            return std::find_if(trace.begin(), trace.end(), [&](auto& l) { return l.find(part) != std::string::npos; });
        };
        auto indiRewind = at("root.mcCon.clip.mcIndi1 1 (goto)");
        auto trackRewind = at("root.mcCon.mcSound1 1 (goto)");
        // The space after mcCon matters: it keeps the clips below the pager, whose paths go on
        // with a dot, from matching.
        auto move = at("root.mcCon 3 (goto)");
        // A line that was not found gives end(), which compares greater than any real position and
        // could let the order checks pass wrongly.
        ASSERT_NE(indiRewind, trace.end());
        ASSERT_NE(trackRewind, trace.end());
        ASSERT_NE(move, trace.end());
        EXPECT_LT(indiRewind, trackRewind);
        EXPECT_LT(trackRewind, move);
        EXPECT_EQ(run.pager()->currentFrame(), 3);
        EXPECT_NE(run.inPage("mcIndi1"), oldIndi) << "the new page has its own tracks";
        EXPECT_EQ(run.inPage("mcIndi1")->currentFrame(), 1);
        EXPECT_EQ(run.track()->currentFrame(), 1);
        EXPECT_TRUE(run.audio().playing().empty());
        // Time passes to show that the new page's tracks wait on frame 1 and do not start by
        // themselves.
        run.frames(30);
        EXPECT_EQ(run.inPage("mcIndi1")->currentFrame(), 1);
        EXPECT_EQ(run.track()->currentFrame(), 1);
    }
}

TEST(PagesWithOwnControls, M15StartsSegmentThreeOnArrival) {
    for (bool looping : {true, false}) {
        SCOPED_TRACE(looping);
        Book bk;
        bookfx::addTrack(bk.b, bookfx::shortTrack("sndHamzaDoPaishAndUn"));
        // There is no btn3 in the container, so "_3" cannot come from a button and must be named
        // by the page itself.
        page(bk, "pg", "m15", nlohmann::json::object(), "btnCon1", {"btn1", "btn5"});
        bk.page(2, "pg", "sndHamzaDoPaishAndUn");
        bk.page(3, "pg");
        // The session begins away from page 2, which leaves room to set the shared state before
        // that page arrives.
        Session run(bk.b.pack, 1);
        Tiravel::LOOPING = looping;
        Tiravel::FRAME_STR = "_1";
        run.pager()->gotoAndStop(2);
        EXPECT_EQ(Tiravel::FRAME_STR, "_3");
        EXPECT_EQ(run.track()->currentFrame(), 30);
        EXPECT_TRUE(run.playing("sndHamzaDoPaishAndUn_3"));
        run.frames(10);  // end 3 at frame 40
        // Segment 3 starts at 30. With looping on, reaching its end jumps back there; with it off,
        // the track rests on 40.
        EXPECT_EQ(run.track()->currentFrame(), looping ? 30 : 40);
        // Without a recitation track it still names "_3".
        Tiravel::FRAME_STR = "_1";
        // Reset first, because the "_3" left by page 2 would otherwise satisfy the check without
        // the page doing anything.
        run.pager()->gotoAndStop(3);
        EXPECT_EQ(Tiravel::FRAME_STR, "_3");
    }
}

TEST(PagesWithOwnControls, TwoPaishPageHeadingFirstAndSecondContainer) {
    Book bk;
    bookfx::addTrack(bk.b, bookfx::shortTrack("snd2pais"));
    bk.b.sound("dopaish_", 20);
    // The properties are empty, so the heading and the use of btnCon2 come from the page's class.
    page(bk, "pg", "mc_two_pais_wale", nlohmann::json::object(), "btnCon2");
    bk.page(2, "pg", "snd2pais");
    Session run(bk.b.pack);
    // Heard without a tap, so the arrival started it.
    EXPECT_TRUE(run.playing("dopaish_"));
    Session::tapOn(run.button("btnCon2", "btn2"));
    EXPECT_FALSE(run.playing("dopaish_"));
    EXPECT_EQ(run.track()->currentFrame(), 16);
    EXPECT_EQ(Tiravel::FRAME_STR, "_2");
}

TEST(PagesWithOwnControls, LegendPlaysItsSoundAndStopsARepeatingItem) {
    Book bk;
    bookfx::addTrack(bk.b, bookfx::shortTrack("zabar_snd"));
    bk.b.sound("Neele_rung_wale", 5);
    bk.b.box("gemArt", 50, 50);
    auto& g = bk.b.clip("gem", 1);
    PackBuilder::place(g, "gemArt", "");
    auto& p = page(bk, "pg", "mcZabarwale", {{"form", "without"}});
    PackBuilder::place(p, "gem", "legend");
    bk.page(2, "pg", "zabar_snd");
    Session run(bk.b.pack);
    EXPECT_EQ(run.count("play Neele_rung_wale"), 0u) << "the legend's arrival plays nothing";
    Session::tapOn(run.button("btnCon1", "btn1"));
    run.frames(3);
    Session::tapOn(run.page()->getChildByName("legend"));
    EXPECT_TRUE(run.playing("Neele_rung_wale"));
    // Playing the legend's sound also rewinds the item's track, which is what ends its repetition.
    EXPECT_EQ(run.track()->currentFrame(), 1);
    // Segment 1 comes round every 12 frames, so 40 frames would show a repeat that had survived.
    run.frames(40);
    EXPECT_EQ(run.count("play zabar_snd_1"), 1u) << "the item does not come back";
    Session::tapOn(run.page()->getChildByName("legend"));
    EXPECT_EQ(run.count("play Neele_rung_wale"), 2u);
    // Still the label of the item tapped earlier: the legend names none of its own.
    EXPECT_EQ(Tiravel::FRAME_STR, "_1");
}

namespace {

// The alphabet page: the alphabet track below it as mcSound1, the circle in
// it as mcIndicator, letters in mcBtnCon.
Book alphabetBook(bool withTrack = true) {
    Book bk;
    TrackPlan alif = bookfx::shortTrack("mcAlifSnd", EndForm::AlphabetReplay);
    // Frame 1 of this track silences all sound, so a heading started before the track appears
    // would be lost.
    alif.frame1StopsAllSound = true;
    bookfx::addTrack(bk.b, alif);
    bookfx::addTrack(bk.b, bookfx::shortTrack("mcAlifCircle", EndForm::GamePageReplay, rt::TrackKind::Indicator));
    bk.b.sound("mufradaat", 20);
    // The page gets no class name, just the symbol id mcWardmala, and its letters sit in mcBtnCon
    // instead of the default container.
    auto& p = page(bk, "mcWardmala", "", nlohmann::json::object(), "mcBtnCon");
    PackBuilder::place(p, "mcAlifCircle", "mcIndicator");
    bk.page(2, "mcWardmala", withTrack ? "mcAlifSnd" : "");
    return bk;
}

}  // namespace

TEST(AlphabetPage, HeadingSurvivesTheAlphabetTracksFrameOne) {
    Book bk = alphabetBook();
    Session run(bk.b.pack);
    // The track's frame 1 stops all sound, so hearing the heading proves that it started after
    // that frame had run.
    EXPECT_TRUE(run.playing("mufradaat"));
    EXPECT_EQ(run.inPage("mcIndicator")->currentFrame(), 1);
}

TEST(AlphabetPage, ScrollGuardIgnoresATapPastFiveUnits) {
    // The two values on either side of the limit: 5 is still taken as a tap, 6 is treated as
    // scrolling.
    for (int diff : {5, 6}) {
        SCOPED_TRACE(diff);
        Book bk = alphabetBook();
        Session run(bk.b.pack);
        auto* pager = dynamic_cast<BookPager*>(run.pager());
        ASSERT_NE(pager, nullptr);
        pager->stY = 100;
        // With stY at 100, a page at -105 gives a difference of 5 and one at -106 gives 6.
        run.page()->y = -(100 + diff);
        ASSERT_EQ(pager->getDiff(), diff);
        size_t mark = run.audio().log.size();
        Session::tapOn(run.button("mcBtnCon", "btn2"));
        bool accepted = diff <= 5;
        EXPECT_EQ(run.playing("mufradaat"), !accepted);
        EXPECT_EQ(run.track()->currentFrame(), accepted ? 16 : 1);
        EXPECT_EQ(run.inPage("mcIndicator")->currentFrame(), accepted ? 16 : 1);
        // An ignored tap leaves the "_1" that was there from the start, so btn2 is used to make a
        // change visible.
        EXPECT_EQ(Tiravel::FRAME_STR, accepted ? "_2" : "_1");
        EXPECT_EQ(run.audio().log.size() > mark, accepted) << "an ignored tap stops nothing";
    }
}

TEST(AlphabetPage, IndicatorStartsAlsoWithoutRecitationTrack) {
    Book bk = alphabetBook(false);
    Session run(bk.b.pack);
    Session::tapOn(run.button("mcBtnCon", "btn3"));
    // Differs from the lesson pages, where the indicator stays on frame 1 if there is no
    // recitation track.
    EXPECT_EQ(run.inPage("mcIndicator")->currentFrame(), 30);
    EXPECT_TRUE(run.inPage("mcIndicator")->isPlaying());
    EXPECT_EQ(Tiravel::FRAME_STR, "_3");
}

TEST(AlphabetPage, TappedLetterRepeatsWithThePointer) {
    Book bk = alphabetBook();
    Session run(bk.b.pack);
    Session::tapOn(run.button("mcBtnCon", "btn1"));
    // Two rounds of 12 frames: one play from the tap and one from each repeat make three. Both
    // clips are then back on frame 2, so sound and pointer have stayed in step.
    run.frames(12 + 12);
    EXPECT_EQ(run.count("play mcAlifSnd_1"), 3u);
    EXPECT_EQ(run.track()->currentFrame(), 2);
    EXPECT_EQ(run.inPage("mcIndicator")->currentFrame(), 2);
}

// Recitation and indicator tracks: resting, segment ends and their forms,
// looping, missing labels, the game page, drift and pause.
#include <gtest/gtest.h>

#include "BookFixture.h"
#include "Tiravel.h"

using bookfx::Book;
using bookfx::Session;
using bookfx::TrackPlan;
using fixture::PackBuilder;
using rt::EndForm;

namespace {

// A page of the form without indicator, buttons btn1..btn3 in btnCon1.
void plainPage(Book& bk, const std::string& id = "plainPage",
               std::vector<std::string> btns = {"btn1", "btn2", "btn3"}) {
    // The container symbol is named after the page id, so two pages with different ids in one book
    // do not share their buttons.
    bookfx::addButtons(bk.b, id + "_btns", btns);
    auto& p = bk.b.clip(id, 1, "alhamdo_mc");
    p.props = {{"form", "without"}};
    PackBuilder::place(p, id + "_btns", "btnCon1");
}

// A page with indicator: buttons btn1..btn3 and the indicator in mcIndi1.
void indiPage(Book& bk, const std::string& indiTrack, const std::string& id = "indiPage") {
    bookfx::addButtons(bk.b, id + "_btns", {"btn1", "btn2", "btn3"});
    auto& p = bk.b.clip(id, 1, "MAJREEEHA");
    p.props = {{"form", "with"}, {"heading", nullptr}};
    PackBuilder::place(p, id + "_btns", "btnCon1");
    PackBuilder::place(p, indiTrack, "mcIndi1");
}

// Calls the handler directly with a TAP event made here. The session argument is not read, as the
// book is reached through its single instance; it only makes the caller hold a running one.
void pause(Session&) {
    rt::Event e(rt::EventType::TAP);
    Tiravel::getInstance()->stopAllHandler(e);
}

}  // namespace

TEST(RecitationTrack, RestsSilentOnFrameOneUntilStarted) {
    Book bk;
    bookfx::addTrack(bk.b, bookfx::shortTrack("trk"));
    plainPage(bk);
    bk.page(2, "plainPage", "trk");
    Session run(bk.b.pack);
    // Thirty ticks are more than twice the 12 that a segment of the short track runs, so a track
    // that had started by itself would have been heard.
    run.frames(30);
    EXPECT_EQ(run.track()->currentFrame(), 1);
    EXPECT_FALSE(run.track()->isPlaying());
    // The counts are unsigned, so a sum of zero means that each of them is zero.
    EXPECT_EQ(run.count("play trk_1") + run.count("play trk_2") + run.count("play trk_3"), 0u);
}

// Looping as the segment end reads it: only the value at the end counts.
TEST(RecitationTrack, SegmentEndReplaysOnlyWhileLoopingAtThatMoment) {
    struct Case {
        const char* name;
        bool loopAtTap;
        // The ticks are all counted from the tap, not from the switch before, and must stand in
        // rising order because the loop below advances by their difference.
        std::vector<std::pair<int, bool>> switches;  // (tick after the tap, new value)
        bool replays;
    };
    const Case cases[] = {
        {"on", true, {}, true},
        {"off", false, {}, false},
        {"on, switched off mid-segment", true, {{5, false}}, false},
        {"off, switched on mid-segment", false, {{5, true}}, true},
        {"switched off and on again before the end", true, {{4, false}, {8, true}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Book bk;
        bookfx::addTrack(bk.b, bookfx::shortTrack("trk"));
        plainPage(bk);
        bk.page(2, "plainPage", "trk");
        Session run(bk.b.pack);
        Tiravel::LOOPING = c.loopAtTap;
        Session::tapOn(run.button("btnCon1", "btn2"));
        // The track stands on label _2 with no frame run since the tap, so the tap itself moves it
        // and tick 0 is frame 16.
        ASSERT_EQ(run.track()->currentFrame(), 16);
        int tick = 0;
        // Advances to each switch and then sets the value. For {4, 8} the book runs 4 ticks, then
        // 4 more, and the remaining 12 - 8 = 4 bring it to the segment end.
        for (auto [at, v] : c.switches) {
            run.frames(at - tick);
            tick = at;
            Tiravel::LOOPING = v;
        }
        run.frames(12 - tick);  // segment 2 runs 16..28
        if (c.replays) {
            // The end frame and the jump back fall in the same tick: 12 ticks from 16 reach 28,
            // and the track is already seen on 16 again.
            EXPECT_EQ(run.track()->currentFrame(), 16);
            EXPECT_TRUE(run.track()->isPlaying());
            // A second full round, so that trk_2 has started at ticks 0, 12 and 24.
            run.frames(12);
            EXPECT_EQ(run.count("play trk_2"), 3u) << "the tap and two repeats";
        } else {
            EXPECT_EQ(run.track()->currentFrame(), 28);
            EXPECT_FALSE(run.track()->isPlaying());
            Tiravel::LOOPING = true;  // switched on while held: nothing until the next start
            run.frames(20);
            EXPECT_EQ(run.track()->currentFrame(), 28);
            EXPECT_EQ(run.count("play trk_2"), 1u);
        }
        // Neither a replay nor a stop changes the label name, so it still names the item that was
        // tapped.
        EXPECT_EQ(Tiravel::FRAME_STR, "_2");
    }
}

// The end handler reads FRAME_STR when it runs. Segment 1 was started by its button, but the name
// is changed 5 ticks later, so the end at frame 14 sends the track to _3 on frame 30 instead of
// back to frame 2.
TEST(RecitationTrack, ReplayGoesToTheLabelNamedAtTheEndNotAtTheStart) {
    Book bk;
    bookfx::addTrack(bk.b, bookfx::shortTrack("trk"));
    plainPage(bk);
    bk.page(2, "plainPage", "trk");
    Session run(bk.b.pack);
    Session::tapOn(run.button("btnCon1", "btn1"));
    run.frames(5);
    Tiravel::FRAME_STR = "_3";
    run.frames(7);  // end 1 at frame 14
    EXPECT_EQ(run.track()->currentFrame(), 30);
    EXPECT_TRUE(run.track()->isPlaying());
}

TEST(RecitationTrack, LoopingEndWithMissingLabelFallsSilent) {
    struct Case {
        EndForm form;
        int restsOn;
    };
    // The stop-all replay has rewound the page's track to frame 1 before the
    // go-to fails; the plain replay leaves it on its end frame.
    for (auto c : {Case{EndForm::StopAllReplay, 1}, Case{EndForm::PlainReplay, 14}}) {
        SCOPED_TRACE(int(c.form));
        Book bk;
        bookfx::addTrack(bk.b, bookfx::shortTrack("trk", c.form));
        plainPage(bk);
        bk.page(2, "plainPage", "trk");
        Session run(bk.b.pack);
        Session::tapOn(run.button("btnCon1", "btn1"));
        // Set after the tap, which names its own label, so segment 1 plays normally and only its
        // end looks for _9. The short track's labels go no further than _3.
        Tiravel::FRAME_STR = "_9";
        run.frames(12);
        EXPECT_EQ(run.track()->currentFrame(), c.restsOn);
        EXPECT_FALSE(run.track()->isPlaying());
        // Taken after the failed go-to; the 40 ticks that follow are longer than a whole segment,
        // so a replay that was merely late would raise the count.
        size_t plays = run.audio().plays().size();
        run.frames(40);
        EXPECT_EQ(run.audio().plays().size(), plays) << "silent until the next start";
        bool traced = false;
        // A missing label is not passed over in silence: at least one debug line has to name it.
        // The wording around the name is left open.
        for (auto& l : run.t.fakes.debugLines) traced |= l.find("_9") != std::string::npos;
        EXPECT_TRUE(traced);
        // The next tap works as usual.
        Session::tapOn(run.button("btnCon1", "btn2"));
        EXPECT_EQ(run.track()->currentFrame(), 16);
        EXPECT_TRUE(run.track()->isPlaying());
    }
}

// The joined-letters board: its heading clip starts the board sound in
// sndChannel during an item's segment without silencing anything.
TEST(RecitationTrack, StopAllReplayCutsTheBoardSoundPlainReplayLeavesIt) {
    for (EndForm form : {EndForm::StopAllReplay, EndForm::PlainReplay}) {
        SCOPED_TRACE(int(form));
        Book bk;
        // Only the end form differs between the two passes; page, buttons and board sound stay the
        // same, so a difference in the result comes from the form.
        bookfx::addTrack(bk.b, bookfx::shortTrack("mcSnd2Sakal", form));
        bookfx::addButtons(bk.b, "jBtns", {"btn1", "btn2"});
        bk.b.button("boardBtn");
        bk.b.clip("shape244", 10);
        bk.b.sound("milihuisakle_only", 30);
        auto& p = bk.b.clip("mcMurakkabaad", 1);
        PackBuilder::place(p, "jBtns", "btnCon1");
        PackBuilder::place(p, "boardBtn", "btn_takhtino11");
        PackBuilder::place(p, "shape244", "heading");
        bk.page(2, "mcMurakkabaad", "mcSnd2Sakal");
        Session run(bk.b.pack);
        EXPECT_EQ(run.count("play milihuisakle_only"), 0u) << "no heading on arrival";
        Session::tapOn(run.button("btnCon1", "btn1"));
        // The tap starts both clips: after 9 ticks the heading has gone from frame 1 to 10 and the
        // track from 2 to 11, still 3 short of its end.
        run.frames(9);  // the heading clip reaches frame 10
        EXPECT_TRUE(run.playing("milihuisakle_only"));
        EXPECT_TRUE(run.playing("mcSnd2Sakal_1")) << "the item goes on under the board sound";
        run.frames(3);  // end 1 at frame 14
        EXPECT_EQ(run.track()->currentFrame(), 2);
        EXPECT_TRUE(run.track()->isPlaying());
        // Both forms bring the track back to frame 2. What separates them is the board sound,
        // which the stop-all form cuts along with everything else and the plain form lets run on.
        EXPECT_EQ(run.playing("milihuisakle_only"), form == EndForm::PlainReplay);
        // The board button silences the item, which does not come back.
        Session::tapOn(run.page()->getChildByName("btn_takhtino11"));
        // The board button rewinds the track to frame 1, where it rests. The 40 ticks afterwards
        // are long enough for a replay to show if the track were still running.
        EXPECT_EQ(run.track()->currentFrame(), 1);
        run.frames(40);
        EXPECT_EQ(run.track()->currentFrame(), 1);
        EXPECT_TRUE(run.playing("milihuisakle_only"));
        // Silencing the item does not clear its name.
        EXPECT_EQ(Tiravel::FRAME_STR, "_1");
    }
}

// Tracks whose ends mix the two forms, with their real end frames.
TEST(RecitationTrack, MixedEndFormsOfTheZabarExerciseAndLeenTracks) {
    // The last frame of each item, in order: 24 for this track and 33 for the next. An item starts
    // on the frame after the end before it, so one changed number moves the end of one item and
    // the start of the next.
    const std::vector<int> salama = {280,  677,  1060, 1450, 1847, 2237, 2630, 3026, 3426, 3789, 4170, 4546,
                                     4951, 5350, 5744, 6142, 6537, 6924, 7300, 7697, 8101, 8503, 8861, 9583};
    const std::vector<int> aubau = {167,  448,  706,  968,  1239, 1509, 1787, 2058, 2330, 2584, 2854,
                                    3118, 3376, 3639, 3909, 4188, 4433, 4718, 5113, 5458, 5977, 6393,
                                    6704, 7026, 7373, 7672, 7971, 8315, 8626, 8907, 9192, 9534, 9876};
    // Gives one form for each end, stop-all except where listed. The listed ends count from 1 as
    // the buttons do, so {2, 33} sets the entries at index 1 and 32.
    auto formsWithPlain = [](size_t n, std::vector<int> plainEnds) {
        std::vector<EndForm> f(n, EndForm::StopAllReplay);
        for (int e : plainEnds) f[size_t(e - 1)] = EndForm::PlainReplay;
        return f;
    };
    struct Case {
        const char* track;
        const std::vector<int>* ends;
        std::vector<int> plainEnds;
        int item;
        bool plain;
    };
    // The plain ends are tested along with stop-all neighbours: 20 and 22 around item 21, and 3
    // after item 2. A list shifted by one place would therefore fail.
    const Case cases[] = {
        {"salama_snd", &salama, {21}, 20, false}, {"salama_snd", &salama, {21}, 21, true},
        {"salama_snd", &salama, {21}, 22, false}, {"sndAuBau", &aubau, {2, 33}, 2, true},
        {"sndAuBau", &aubau, {2, 33}, 3, false},  {"sndAuBau", &aubau, {2, 33}, 33, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.track) + " item " + std::to_string(c.item));
        Book bk;
        bookfx::addTrack(
            bk.b,
            TrackPlan{
                c.track, rt::TrackKind::Recitation, *c.ends, formsWithPlain(c.ends->size(), c.plainEnds), false, {}});
        // The page holds just the button of the item under test, not all 24 or 33.
        std::string btn = "btn" + std::to_string(c.item);
        plainPage(bk, "plainPage", {btn});
        bk.b.sound("other", 1000);
        bk.page(2, "plainPage", c.track);
        Session run(bk.b.pack);
        Session::tapOn(run.button("btnCon1", btn));
        // Item n starts one frame after end n - 1, which is at index n - 2, so this works from
        // item 2 upwards. Item 21 of salama_snd runs from 7697 + 1 = 7698 to 8101, which is 403
        // ticks.
        int label = (*c.ends)[size_t(c.item - 2)] + 1;
        int end = (*c.ends)[size_t(c.item - 1)];
        ASSERT_EQ(run.track()->currentFrame(), label);
        // Started after the tap, so that the tap cannot silence it. It takes the place of the
        // item's sound in sndChannel, and whether it still plays after the replay shows which form
        // ran.
        Tiravel::sndChannel = rt::Sound("other").play();  // another sound from code
        // The log is counted from here on, which leaves out any stop of all sound that arrival on
        // the page or the tap has caused.
        size_t mark = run.audio().log.size();
        run.frames(end - label);
        EXPECT_EQ(run.track()->currentFrame(), label) << "replayed from its label";
        EXPECT_TRUE(run.track()->isPlaying());
        EXPECT_EQ(run.count("stopAll", mark), c.plain ? 0u : 1u);
        EXPECT_EQ(Tiravel::sndChannel->playing(), c.plain);
    }
}

// Both alphabet tracks look at the label on the pager's current frame itself.
TEST(AlphabetTracks, GamePageTestOnBothTracks) {
    struct Case {
        const char* name;
        int pagerFrame;  // 0: no pager (the main timeline off the main screen)
        bool replays;
    };
    const Case cases[] = {
        {"game page _1_2", 3, false},
        {"another label _1", 2, true},
        {"no label of its own, after the game page", 4, true},
        {"no pager", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Book bk(5);
        // Both tracks get the same labels and end frames but different replay forms, so they reach
        // their ends in the same tick and can be checked together.
        TrackPlan alif = bookfx::shortTrack("mcAlifSnd", EndForm::AlphabetReplay);
        alif.frame1StopsAllSound = true;
        bookfx::addTrack(bk.b, alif);
        bookfx::addTrack(bk.b, bookfx::shortTrack("mcAlifCircle", EndForm::GamePageReplay, rt::TrackKind::Indicator));
        bk.alphabetOnMain("mcAlifSnd");
        // The circle stays on the timeline from frame 4 to the main frame, so it is still there
        // when the case without a pager moves the root back to frame 11.
        PackBuilder::place(*bk.root, "mcAlifCircle", "circle", 4, bookfx::kMainFrame);
        bk.pagerLabel("_1", 2);
        // Frame 4 gets no label, although frame 3 before it carries the game page's. The third
        // case relies on this: the test looks for a label on the frame itself, not for the last
        // one passed.
        bk.pagerLabel(Tiravel::GAME_LABEL, 3);
        Session run(bk.b.pack, c.pagerFrame ? c.pagerFrame : 2);
        // Leaving the main frame takes the pager away while both tracks remain; a missing pager
        // then counts as not being on the game page.
        if (!c.pagerFrame) run.root()->gotoAndStop(11);
        ASSERT_EQ(run.pager() != nullptr, c.pagerFrame != 0);
        auto* circle = run.root()->child<rt::MovieClip>("circle");
        // No button is tapped here, so the name that the replay will look up is set by hand.
        Tiravel::FRAME_STR = "_1";
        run.alif()->gotoAndPlay("_1");
        circle->gotoAndPlay("_1");
        // Taken after both tracks have started, so the first playing of segment 1 is not counted
        // and the zero below speaks of replays only.
        size_t mark = run.audio().log.size();
        run.frames(12);  // end 1 at frame 14
        if (c.replays) {
            EXPECT_EQ(run.alif()->currentFrame(), 2);
            EXPECT_TRUE(run.alif()->isPlaying());
            EXPECT_EQ(circle->currentFrame(), 2);
            EXPECT_TRUE(circle->isPlaying());
        } else {
            // On the game page the two forms end differently. The alphabet track still stops all
            // sound, which rewinds it to frame 1, but does not go on to its label; the indicator
            // just stops where it is.
            EXPECT_EQ(run.alif()->currentFrame(), 1) << "rewound by stopAllSound and left there";
            EXPECT_FALSE(run.alif()->isPlaying());
            EXPECT_EQ(circle->currentFrame(), 14) << "held on its end frame";
            EXPECT_FALSE(circle->isPlaying());
            EXPECT_EQ(Tiravel::FRAME_STR, "_1");
            run.frames(30);
            EXPECT_EQ(run.count("play mcAlifSnd_1", mark), 0u);
        }
    }
}

TEST(AlphabetTracks, LoopingOffOnlyStopsAndAlphabetFrameOneStopsEverySound) {
    Book bk;
    TrackPlan alif = bookfx::shortTrack("mcAlifSnd", EndForm::AlphabetReplay);
    alif.frame1StopsAllSound = true;
    bookfx::addTrack(bk.b, alif);
    bk.alphabetOnMain("mcAlifSnd");
    Session run(bk.b.pack);
    Tiravel::LOOPING = false;
    // Segment 2 starts on frame 16, so 12 ticks bring it to its end on 28, where it holds because
    // looping is off.
    run.alif()->gotoAndPlay("_2");
    size_t mark = run.audio().log.size();
    run.frames(12);
    EXPECT_EQ(run.alif()->currentFrame(), 28);
    EXPECT_EQ(run.count("stopAll", mark), 0u) << "no stop of all sound with looping off";
    // Going to frame 1 is enough to run its stop of all sound, even with gotoAndStop. Both counts
    // use the same mark, so the step from 0 to 1 belongs to this line alone.
    run.alif()->gotoAndStop(1);
    EXPECT_EQ(run.count("stopAll", mark), 1u) << "frame 1 stops every sound";
}

TEST(IndicatorTrack, PauseLeavesTheIndicatorReplayingSilently) {
    Book bk;
    bookfx::addTrack(bk.b, bookfx::shortTrack("trk"));
    bookfx::addTrack(bk.b, bookfx::shortTrack("trkIndi", EndForm::PlainReplay, rt::TrackKind::Indicator));
    indiPage(bk, "trkIndi");
    bk.page(2, "indiPage", "trk");
    Session run(bk.b.pack);
    auto* indi = run.inPage("mcIndi1");
    ASSERT_NE(indi, nullptr);
    EXPECT_EQ(indi->currentFrame(), 1);
    Session::tapOn(run.button("btnCon1", "btn1"));
    // One tap starts the voice and the pointer together on frame 2; nothing ties them to each
    // other after that.
    EXPECT_EQ(indi->currentFrame(), 2);
    run.frames(3);
    pause(run);
    EXPECT_EQ(run.track()->currentFrame(), 1);
    EXPECT_FALSE(run.track()->isPlaying());
    EXPECT_EQ(indi->currentFrame(), 5) << "the pause does not touch the pointer";
    // The mark is set after the pause, so the counts show that the running pointer neither
    // restarts the voice nor stops any sound.
    size_t mark = run.audio().log.size();
    run.frames(9 + 5);  // to its end at 14, back to 2, on to 7
    EXPECT_EQ(indi->currentFrame(), 7);
    EXPECT_TRUE(indi->isPlaying());
    EXPECT_EQ(run.count("play trk_1", mark), 0u);
    EXPECT_EQ(run.count("stopAll", mark), 0u) << "an indicator's replay touches no sound";
}

TEST(IndicatorTrack, TracksOfAPageDriftOnTheirOwnEndFrames) {
    Book bk;
    bookfx::addTrack(bk.b, bookfx::shortTrack("trk"));
    // The labels are given here and match those of the short track, but each end comes 2 frames
    // earlier: 12 against 14 for the first item. That difference is what makes the two drift
    // apart.
    TrackPlan indi{"trkIndi", rt::TrackKind::Indicator, {12, 26, 40}, {EndForm::PlainReplay}, false, {2, 16, 30}};
    bookfx::addTrack(bk.b, indi);
    indiPage(bk, "trkIndi");
    bk.page(2, "indiPage", "trk");
    Session run(bk.b.pack);
    auto* pointer = run.inPage("mcIndi1");
    Session::tapOn(run.button("btnCon1", "btn1"));
    // The voice needs all 12 ticks to go from 2 to 14 and back to 2. The pointer is back on 2
    // after 10 ticks and uses the other 2 to reach frame 4.
    run.frames(12);
    EXPECT_EQ(run.track()->currentFrame(), 2);
    EXPECT_EQ(pointer->currentFrame(), 4);
    // The pointer starts this round on 4, returns to 2 after 8 ticks and ends on 6, while the
    // voice is on 2 again: the lead has grown from 2 to 4.
    run.frames(12);
    EXPECT_EQ(run.track()->currentFrame(), 2);
    EXPECT_EQ(pointer->currentFrame(), 6) << "the offset grows by the difference on every repeat";
    // Looping off: the pointer stops at its end while the voice still runs.
    Tiravel::LOOPING = false;
    // Six ticks take the pointer from 6 to its end on 12, where it holds; the voice has then come
    // only from 2 to 8.
    run.frames(6);
    EXPECT_FALSE(pointer->isPlaying());
    EXPECT_EQ(pointer->currentFrame(), 12);
    EXPECT_TRUE(run.track()->isPlaying());
    // The next tap brings them back into step.
    Tiravel::LOOPING = true;
    // The tap sends both tracks to their own label _2, on frame 16 in each, so the lead they had
    // built up is gone.
    Session::tapOn(run.button("btnCon1", "btn2"));
    EXPECT_EQ(run.track()->currentFrame(), 16);
    EXPECT_EQ(pointer->currentFrame(), 16);
}

TEST(IndicatorTrack, RecitationFormsInAnIndicatorRecordStaySilent) {
    Book bk;
    // A recitation's end form in a track of the indicator kind: the kind wins. The track still
    // goes back to its label, but without the stop of all sound that this form brings in a
    // recitation.
    bookfx::addTrack(bk.b, bookfx::shortTrack("odd", EndForm::StopAllReplay, rt::TrackKind::Indicator));
    PackBuilder::place(*bk.root, "odd", "odd", 4, bookfx::kMainFrame);
    bk.b.sound("other", 100);
    Session run(bk.b.pack);
    auto* odd = run.root()->child<rt::MovieClip>("odd");
    Tiravel::sndChannel = rt::Sound("other").play();
    // Set after the other sound has started, so the check covers only what the indicator does from
    // its start to its replay.
    size_t mark = run.audio().log.size();
    odd->gotoAndPlay("_1");
    run.frames(12);
    EXPECT_EQ(odd->currentFrame(), 2);
    EXPECT_EQ(run.count("stopAll", mark), 0u);
    EXPECT_TRUE(Tiravel::sndChannel->playing());
}

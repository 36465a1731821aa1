/*
 * Drives clip timelines on a running runtime and checks what entering a frame does: the order
 * scripts run in, which placed children are kept, made or dropped, and when timeline sounds start
 * and stop. Tests build a small pack with PackBuilder, start a TestRuntime on it, then move the
 * root by gotos or by advancing whole frame intervals. Results are read from script logs, child
 * pointers and the fake audio device. Tests on the Logger pack register that class before start(),
 * because the root is made from it there. The last test leaves clips aside and checks that the
 * clock gets through odd frame rates.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Fixture.h"
#include "core/Clip.h"

using fixture::PackBuilder;
using fixture::TestRuntime;

namespace {

// Shared by all Logger clips and never emptied on its own, so a test that reads it clears it right
// before the step it checks.
std::vector<std::string> g_log;

// A clip whose scripts log what they do; configured per test through props.
class Logger : public rt::MovieClip {
public:
    // Scripts are added in the constructor so that frame 1's is in place before that frame first
    // runs. The name is read when a script runs, not here, so entries carry the instance name, as
    // in "a:1".
    explicit Logger(const rt::ClipInit& init) : MovieClip(init) {
        for (int f = 1; f <= totalFrames(); ++f)
            addFrameScript(f, [this, f] { g_log.push_back(name + ":" + std::to_string(f)); });
    }
};

// Root shows nothing on frame 1, a on 2, a and b on 3, and b alone on 4 and 5; every Kid holds a
// Grandkid g on its own frame 1. `root` is still used after two more clips are added, so the
// reference from clip() has to survive later insertions.
PackBuilder fiveFrames() {
    PackBuilder b;
    auto& root = b.clip("Root", 5, "Logger");
    PackBuilder::label(root, "three", 3);
    b.clip("Kid", 2, "Logger");
    b.clip("Grandkid", 1, "Logger");
    auto& kid = b.pack.symbols["Kid"];
    PackBuilder::place(kid, "Grandkid", "g", 1, 1);
    PackBuilder::place(root, "Kid", "a", 2, 3);
    PackBuilder::place(root, "Kid", "b", 3, 5);
    return b;
}

}  // namespace

TEST(Timeline, ParentScriptRunsBeforeNewChildrenFirstFrameDepthFirst) {
    TestRuntime t(fiveFrames().pack);
    t.registry.add<Logger>("Logger");
    g_log.clear();
    auto& r = t.start();
    EXPECT_EQ(g_log, (std::vector<std::string>{"root:1"}));
    // Drops the start-up entry, so the next comparison sees just what the goto caused.
    g_log.clear();
    r.root()->gotoAndStop(3);
    // a and b newly placed on 3: root's script first, then each child's frame
    // 1 followed by its own new children.
    EXPECT_EQ(g_log, (std::vector<std::string>{"root:3", "a:1", "g:1", "b:1", "g:1"}));
}

TEST(Timeline, ChildrenAreCreatedAndDroppedAsFramesChange) {
    TestRuntime t(fiveFrames().pack);
    t.registry.add<Logger>("Logger");
    auto& r = t.start();
    auto* root = r.root();
    EXPECT_EQ(root->getChildByName("a"), nullptr);
    root->gotoAndStop(2);
    auto* a = root->getChildByName("a");
    ASSERT_NE(a, nullptr);
    root->gotoAndStop(3);
    EXPECT_EQ(root->getChildByName("a"), a) << "a child placed on both frames stays the same object";
    EXPECT_EQ(root->getChildIndex(root->getChildByName("b")), 1);
    // Frame 4 is past a's span (2 to 3) but inside b's (3 to 5), so one child goes while the other
    // stays.
    root->gotoAndStop(4);
    EXPECT_EQ(root->getChildByName("a"), nullptr);
    ASSERT_NE(root->getChildByName("b"), nullptr);
    root->gotoAndStop(2);
    EXPECT_NE(root->getChildByName("a"), a) << "re-entering the span makes a new child";
}

TEST(Timeline, ChildRemovedByCodeStaysGoneUntilItsSpanIsLeft) {
    TestRuntime t(fiveFrames().pack);
    t.registry.add<Logger>("Logger");
    auto& r = t.start();
    auto* root = r.root();
    root->gotoAndStop(3);
    root->removeChild(root->getChildByName("b"));
    // Frame 4 still lies in b's span, so going by placements alone would bring b back; the clip
    // has to remember that code removed it.
    root->gotoAndStop(4);
    EXPECT_EQ(root->getChildByName("b"), nullptr);
}

TEST(Timeline, GotoInsideScriptRunsDestinationFirst) {
    PackBuilder b;
    b.clip("Root", 4);
    TestRuntime t(b.pack);
    auto& r = t.start();
    auto* root = r.root();
    std::vector<std::string> log;
    root->addFrameScript(2, [&] {
        log.push_back("2 before");
        // The inner goto runs frame 4's script before it returns, which is why "4" is logged
        // between the two lines of this script and currentFrame() already says 4 below.
        root->gotoAndStop(4);
        log.push_back("2 after, frame " + std::to_string(root->currentFrame()));
    });
    root->addFrameScript(4, [&] { log.push_back("4"); });
    root->gotoAndPlay(2);
    EXPECT_EQ(log, (std::vector<std::string>{"2 before", "4", "2 after, frame 4"}));
    // The stop from the inner gotoAndStop wins over the outer gotoAndPlay, so the outer call must
    // set the clip playing before it runs frame scripts, not after.
    EXPECT_FALSE(root->isPlaying());
}

TEST(Timeline, StopInRewoundFrameDoesNotOutliveTheCallersPlay) {
    PackBuilder b;
    auto& root = b.clip("Root", 10);
    PackBuilder::label(root, "_1", 3);
    TestRuntime t(b.pack);
    auto& r = t.start();
    auto* c = r.root();
    c->addFrameScript(1, [c] { c->stop(); });
    // Entered by the tick that leaves frame 5. Rewinding to 1 runs that frame's stop() in the
    // middle of this script, but the last call then goes to label "_1", on frame 3, and has to
    // leave the clip playing; the second advance proves it by reaching 4.
    c->addFrameScript(6, [c] {
        c->stop();
        c->gotoAndStop(1);
        c->gotoAndPlay("_1");
    });
    c->gotoAndPlay(5);
    r.advance(r.frameIntervalMs());
    EXPECT_EQ(c->currentFrame(), 3);
    EXPECT_TRUE(c->isPlaying());
    r.advance(r.frameIntervalMs());
    EXPECT_EQ(c->currentFrame(), 4);
}

TEST(Timeline, MissingLabelLeavesTheClipWhereItIsWithADebugTrace) {
    PackBuilder b;
    auto& root = b.clip("Root", 5);
    PackBuilder::label(root, "_1", 2);
    TestRuntime t(b.pack);
    auto& r = t.start();
    r.root()->gotoAndStop(4);
    EXPECT_FALSE(r.root()->gotoAndPlay("_9"));
    EXPECT_EQ(r.root()->currentFrame(), 4);
    // The clip was stopped by gotoAndStop(4), and a gotoAndPlay that finds no label must not set
    // it going.
    EXPECT_FALSE(r.root()->isPlaying());
    ASSERT_FALSE(t.fakes.debugLines.empty());
    EXPECT_NE(t.fakes.debugLines.back().find("_9"), std::string::npos);
}

TEST(Timeline, PlayingPastTheLastFrameReturnsToFrameOne) {
    PackBuilder b;
    auto& root = b.clip("Root", 3);
    PackBuilder::label(root, "start", 1);
    TestRuntime t(b.pack);
    auto& r = t.start();
    int ones = 0;
    // Added after start(), so the first showing of frame 1 is not counted. The four advances enter
    // 2, 3, 1 and 2, which makes one run, on the wrap.
    r.root()->addFrameScript(1, [&] { ++ones; });
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        r.advance(r.frameIntervalMs());
        frames.push_back(r.root()->currentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(ones, 1);
}

TEST(Timeline, CurrentLabelIsTheLabelOfTheFrameItself) {
    PackBuilder b;
    auto& root = b.clip("Root", 4);
    PackBuilder::label(root, "_1_2", 2);
    TestRuntime t(b.pack);
    auto& r = t.start();
    auto* c = r.root();
    c->gotoAndStop(2);
    EXPECT_EQ(c->currentLabel().value_or(""), "_1_2");
    c->gotoAndStop(3);
    EXPECT_FALSE(c->currentLabel().has_value()) << "a label on an earlier frame does not count";
}

TEST(TimelineAudio, PlaysFromTheEnteredOffsetAndStopsWhenThePlayheadStopsOrJumps) {
    PackBuilder b;
    auto& root = b.clip("Root", 100);
    PackBuilder::label(root, "_2", 49);
    b.sound("seg", 10);
    // The sound covers frames 25 to 72, so the offset on entry is the number of frames past 25
    // divided by the rate: 12 / 24 = 0.5 s at frame 37, and 24 / 24 = 1 s at label "_2" on frame
    // 49.
    root.audio.push_back({"seg", 25, 72});
    TestRuntime t(b.pack);
    auto& r = t.start();
    auto* c = r.root();
    c->gotoAndPlay(37);
    auto& log = t.fakes.audio.log;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].op, "play");
    EXPECT_NEAR(log[0].offset, 12.0 / 24.0, 1e-9);
    r.advance(r.frameIntervalMs() * 3);
    EXPECT_EQ(log.size(), 1u) << "running on over the span keeps the one sound";
    // The target lies in the same sound span, yet a jump must stop the sound and start it again at
    // the new offset, which adds two log entries.
    c->gotoAndPlay("_2");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].op, "stop");
    EXPECT_EQ(log[2].op, "play");
    EXPECT_NEAR(log[2].offset, 1.0, 1e-9);
    c->stop();
    EXPECT_EQ(log.back().op, "stop");
}

TEST(TimelineAudio, DroppedClipStopsItsAudio) {
    PackBuilder b;
    auto& root = b.clip("Root", 3);
    auto& kid = b.clip("Track", 50);
    b.sound("seg", 10);
    kid.audio.push_back({"seg", 1, 50});
    PackBuilder::place(root, "Track", "track", 1, 1);
    TestRuntime t(b.pack);
    auto& r = t.start();
    r.root()->stop();
    ASSERT_EQ(t.fakes.audio.playing().size(), 1u);
    // Track is placed on frame 1 alone, so this drops it while its own playhead is still inside
    // the sound's span; the sound has to end with the clip.
    r.root()->gotoAndStop(2);
    EXPECT_TRUE(t.fakes.audio.playing().empty());
}

// The device hears which timeline sounds the stage will want before any
// plays, and when the last clip carrying one is dropped.
TEST(TimelineAudio, ClipsAskForTheirSoundsWhileTheyLive) {
    PackBuilder b;
    auto& root = b.clip("Root", 3);
    auto& track = b.clip("Track", 50);
    b.sound("one", 1);
    b.sound("two", 1);
    // No sound starts on frame 1, so the needs seen after start() cannot come from playing. "one"
    // covers two spans but must be asked for once per clip.
    track.audio.push_back({"one", 2, 20});
    track.audio.push_back({"two", 21, 40});
    track.audio.push_back({"one", 41, 50});
    PackBuilder::place(root, "Track", "a", 1, 2);
    PackBuilder::place(root, "Track", "b", 2, 2);
    TestRuntime t(b.pack);
    auto& r = t.start();
    r.root()->stop();
    auto& audio = t.fakes.audio;
    using Needs = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(audio.needed(), (Needs{{"one", 1}, {"two", 1}})) << "each sound once per clip, before any play";
    EXPECT_TRUE(audio.plays().empty());
    r.root()->gotoAndStop(2);
    EXPECT_EQ(audio.needed(), (Needs{{"one", 2}, {"two", 2}}));
    r.root()->gotoAndStop(3);
    EXPECT_TRUE(audio.needed().empty()) << "both tracks dropped";
    // The first two needs come from a at start, the next two from b on frame 2. Each dropped clip
    // then gives back both of its sounds, so needs and releases balance.
    EXPECT_EQ(audio.needLog, (std::vector<std::string>{"need one", "need two", "need one", "need two", "release one",
                                                       "release two", "release one", "release two"}));
}

// A frame rate the clock cannot keep (an interval below its precision, none
// at all, or time running back) still lets time pass: advancing ends, at no
// more than one tick a millisecond.
TEST(Clock, AdvanceEndsWhateverTheFrameRate) {
    const double rates[] = {1e300,  1e9,    std::numeric_limits<double>::infinity(), 0, -24,
                            -1e300, 1e-300, std::numeric_limits<double>::quiet_NaN()};
    // A frame lasts 1000 / rate ms. At 1e300 that is too small to change a clock standing at 1000,
    // so stepping by it would never end; at 1e-300 it is so long that no frame falls due, yet
    // now() must still reach 1000.
    for (double rate : rates) {
        SCOPED_TRACE(rate);
        PackBuilder b;
        b.clip("Root", 3);
        b.pack.frameRate = rate;
        TestRuntime t(b.pack);
        rt::Runtime& r = t.start();
        r.advance(1000);
        EXPECT_DOUBLE_EQ(r.now(), 1000);
        // One above the 1000 ticks of a tick per millisecond, which leaves room for a tick at both
        // ends of the second.
        EXPECT_LE(r.tickCount(), 1001u);
    }
}

// The first lessons of the real book (pager frames 2 to 5), and the pager's
// pages, built by the content tool with silent audio and driven through the
// real input path: the instance names, labels, tracks and page flags of the
// content meet the app's classes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "AppFixture.h"
#include "clips/navigation/BookPager.h"
#include "content/PackLoader.h"
#include "core/KineticScroller.h"
#include "core/Runtime.h"

namespace {

// Checks the app's classes against the content that the build tool produces, so a renamed
// instance, a moved label or a changed page count fails here. The pack is built once for the
// suite, while each test loads it into a runtime of its own and jumps to the main screen. Tests
// then move the pager to a frame, find clips by instance name and tap them at their centre through
// the runtime. Results are read from clip frames, the shared Tiravel state and the fake audio log.
class FirstLessons : public ::testing::Test {
protected:
    // The exit status is kept instead of asserted here, so that SetUp can report a failed build in
    // each test. The paths sit between single quotes in a shell command and so must not contain
    // one themselves.
    static void SetUpTestSuite() {
        dir_ = new std::string(fixture::tempDir("first-lessons") + "/pack");
        std::string cmd = std::string("python3 -B '") + TIRAVEL_SOURCE_DIR + "/content/build.py' --fast --out '" +
                          *dir_ + "' > '" + *dir_ + ".log' 2>&1";
        built_ = std::system(cmd.c_str()) == 0;
    }
    // The pack lies one level inside the temporary directory, hence the parent path. With the
    // error_code overload a failed removal is ignored instead of throwing.
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(*dir_).parent_path(), ec);
        delete dir_;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // runtime being there.
        ASSERT_TRUE(built_) << "the content tool failed; see " << *dir_ << ".log";
        t = std::make_unique<fixture::AppRuntime>(rt::loadPack(*dir_), "lessons");
        t->start();
        r = t->runtime.get();
        r->root()->gotoAndStop(std::string("main"));
        r->advance(100);  // the main screen's wiring
    }
    rt::MovieClip* pager() { return r->root()->child<rt::MovieClip>("mcCon"); }
    // Look the page up again after each turn of the pager, because the clip belongs to the frame
    // being shown.
    rt::MovieClip* page() { return pager()->child<rt::MovieClip>("clip"); }
    rt::MovieClip* track() { return pager()->child<rt::MovieClip>("mcSound1"); }
    // Passes a null parent through, so a missing outer clip ends in the caller's null check and
    // not in a crash here.
    rt::Container* in(rt::Container* c, const std::string& name) { return c ? c->child<rt::Container>(name) : nullptr; }
    // A tap at the centre of an object, through the runtime's input.
    void tap(rt::DisplayObject* o) {
        // A fatal assertion leaves just this helper: the test is marked as failed but carries on
        // after the call.
        ASSERT_NE(o, nullptr);
        rt::Rect b = o->getBounds();
        r->tap(b.x + b.w / 2, b.y + b.h / 2);
    }
    bool playing(const std::string& s) {
        for (auto& p : t->fakes.audio.playing())
            if (p == s) return true;
        return false;
    }
    // Counts starts since the runtime was made, including sounds that have ended, so a replay
    // shows as 2.
    size_t plays(const std::string& s) {
        auto all = t->fakes.audio.plays();
        return size_t(std::count(all.begin(), all.end(), s));
    }
    // The runtime advances in milliseconds, so the frame count is multiplied by the frame
    // interval.
    void frames(int n) { r->advance(n * r->frameIntervalMs()); }

    static std::string* dir_;
    static bool built_;
    fixture::FreshApp fresh_;
    std::unique_ptr<fixture::AppRuntime> t;
    // Borrowed from t, which owns the runtime, so it must not be used after t is gone.
    rt::Runtime* r = nullptr;
};
std::string* FirstLessons::dir_ = nullptr;
bool FirstLessons::built_ = false;

}  // namespace

TEST_F(FirstLessons, ChapterOneOpensTheAlphabetWhereATappedLetterRepeatsWithItsPointer) {
    ASSERT_EQ(pager()->currentFrame(), 1);
    tap(in(page(), "mcChaptersBtn")->getChildByName("btn1"));
    ASSERT_EQ(pager()->currentFrame(), 2);
    EXPECT_TRUE(playing("mufradaat")) << "the heading survives the alphabet track's frame 1";
    auto* letters = in(page(), "mcBtnCon");
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->numChildren(), 34u);
    auto* circle = page()->child<rt::MovieClip>("mcIndicator");
    ASSERT_NE(circle, nullptr);

    tap(letters->getChildByName("btn5"));
    EXPECT_EQ(Tiravel::FRAME_STR, "_5");
    EXPECT_EQ(track()->currentFrame(), 481 + 1) << "label _5 follows end 4 (480); the tap ticked once";
    EXPECT_TRUE(playing("mcAlifSnd_5"));
    EXPECT_FALSE(playing("mufradaat"));
    auto* pointer = circle->getChildByName("pointer");
    ASSERT_NE(pointer, nullptr);
    double x0 = pointer->x;
    frames(60);
    EXPECT_LT(pointer->x, x0) << "the pointer runs right to left over the letter";
    // The tap left the track at 482 and 60 frames took it to 542. Another 79 pass the end at 619
    // by two, enough for the repeat to start.
    frames(619 - 542 + 2);  // past end 5 (619)
    EXPECT_EQ(plays("mcAlifSnd_5"), 2u) << "the letter repeats";

    // Pause: the voice stops, the pointer goes on in silence.
    auto* pause = r->root()->getChildByName("btnPause");
    tap(pause);
    EXPECT_EQ(track()->currentFrame(), 1);
    EXPECT_TRUE(circle->isPlaying());
    // Longer than the whole segment from 481 to 619, so a track still repeating would have added a
    // third play.
    frames(200);
    EXPECT_EQ(plays("mcAlifSnd_5"), 2u);

    // Another letter, then a page turn silences it.
    tap(letters->getChildByName("btn34"));
    EXPECT_TRUE(playing("mcAlifSnd_34"));
    tap(r->root()->getChildByName("btnNext"));
    EXPECT_EQ(pager()->currentFrame(), 3);
    // Comparing the whole list proves that the letter stopped as well as that the heading started.
    EXPECT_EQ(t->fakes.audio.playing(), std::vector<std::string>{"betarteeb_huruf"})
        << "only the next page's heading sounds";
}

TEST_F(FirstLessons, GamePageDealsThirtyLettersThatPlayOnce) {
    pager()->gotoAndStop(3);
    r->advance(100);
    auto* alim = in(page(), "mcRandomAlim");
    ASSERT_NE(alim, nullptr);
    std::set<int> shown;
    rt::MovieClip* tile7 = nullptr;
    for (auto& c : alim->children())
        if (auto* tile = dynamic_cast<rt::MovieClip*>(c.get())) {
            shown.insert(tile->currentFrame());
            // The deal may put a letter anywhere, so the tile is found by the frame it shows and
            // not by its name or place.
            if (tile->currentFrame() == 7) tile7 = tile;
        }
    EXPECT_EQ(shown.size(), 30u);
    // Frames count from 1, so 30 different values with a maximum of 30 must be exactly 1 to 30.
    EXPECT_EQ(*shown.rbegin(), 30);
    EXPECT_TRUE(playing("betarteeb_huruf"));
    tap(tile7);
    auto* alif = r->root()->child<rt::MovieClip>("mcAlifBaTaSnd");
    EXPECT_EQ(Tiravel::FRAME_STR, "_7");
    EXPECT_TRUE(playing("mcAlifSnd_7"));
    // Waits 159 frames, so that a repeat would have had time to show in the play count.
    frames(902 - 748 + 5);
    EXPECT_EQ(alif->currentFrame(), 1) << "no repeat on the game page";
    EXPECT_EQ(plays("mcAlifSnd_7"), 1u);
    tap(page()->getChildByName("btnMusk"));
    // The first play came with the arrival on the page, the second from the button.
    EXPECT_EQ(plays("betarteeb_huruf"), 2u);
}

TEST_F(FirstLessons, DotsAndJoinedLettersPages) {
    pager()->gotoAndStop(4);
    EXPECT_TRUE(playing("bismillahirrahmanirrahim"));
    auto* dots = in(page(), "btnCon1");
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->numChildren(), 22u);
    tap(dots->getChildByName("btn22"));
    EXPECT_TRUE(playing("sndDots_22"));
    tap(page()->getChildByName("btn_takhtino"));
    // The heading button cuts the running item before the heading sounds again.
    EXPECT_FALSE(playing("sndDots_22"));
    EXPECT_EQ(plays("bismillahirrahmanirrahim"), 2u) << "the heading button replays the basmala";

    pager()->gotoAndStop(5);
    auto* joined = in(page(), "btnCon1");
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->numChildren(), 14u);
    tap(joined->getChildByName("btn14"));
    EXPECT_TRUE(playing("mcSnd2Sakal_14"));
    // The item was tapped before the heading clip reached its tenth frame. Twelve frames take the
    // clip past it, and the recitation joins the item without cutting it.
    frames(12);
    EXPECT_TRUE(playing("milihuisakle_only")) << "the heading clip recites the board at its tenth frame";
    EXPECT_TRUE(playing("mcSnd2Sakal_14"));
    tap(page()->getChildByName("btn_takhtino11"));
    // Unlike the heading clip's own start, the button also rewinds the item's track.
    EXPECT_EQ(track()->currentFrame(), 1);
    EXPECT_EQ(plays("milihuisakle_only"), 2u);
}

// What the pager's code and the book's content must agree on: the pages
// whose clip scrolls (the long text pages and the chapter index), the game
// page's label and the donation page as the last of the 92 pages.
TEST_F(FirstLessons, TheBookScrollsItsLongPagesAndEndsOnTheDonationPage) {
    const std::set<int> scrollable = {1,  3,  7,  9,  10, 12, 15, 18, 19, 21, 22, 25, 28, 32, 36, 40, 42, 43,
                                      44, 45, 46, 47, 48, 51, 52, 53, 54, 55, 56, 58, 60, 61, 62, 65, 66, 67,
                                      68, 69, 70, 71, 72, 74, 75, 76, 77, 78, 79, 80, 81, 82, 84, 86, 90};
    ASSERT_EQ(pager()->totalFrames(), 92);
    auto* bookPager = dynamic_cast<BookPager*>(pager());
    ASSERT_NE(bookPager, nullptr);
    std::set<int> bound;
    for (int p = 1; p <= 92; ++p) {
        pager()->gotoAndStop(p);
        r->advance(100);
        auto* s = bookPager->scroller();
        // A scroller alone is no proof, since its content must be the clip now shown. The check on
        // page() keeps a frame without a clip from matching a null content.
        if (s && page() && s->content() == page()) bound.insert(p);
    }
    EXPECT_EQ(bound, scrollable);
    pager()->gotoAndStop(3);
    EXPECT_EQ(pager()->currentLabel(), std::optional<std::string>(Tiravel::GAME_LABEL));
    pager()->gotoAndStop(92);
    // This button is a child of the pager itself, not of the page clip.
    auto* paypal = pager()->getChildByName("btnPaypal");
    ASSERT_NE(paypal, nullptr);
    EXPECT_TRUE(paypal->hasEventListener(rt::EventType::TAP));
}

// The exercise heading stands on every exercise page and the caption about
// ain on the alphabet page; each shows the language chosen before the page
// was shown.
TEST_F(FirstLessons, ExerciseHeadingsAndTheAinCaptionFollowTheLanguage) {
    // The spelling "excercise" is the instance name used for the lookup, so correcting it here
    // would break the test.
    const std::vector<std::pair<int, std::string>> labels = {{2, "AEIN_TXT_h"}, {4, "excercise"},  {9, "excercise"},
                                                             {12, "excercise"}, {15, "excercise"}, {18, "excercise"},
                                                             {27, "excercise"}, {28, "excercise"}, {35, "excercise"},
                                                             {36, "excercise"}, {45, "excercise"}, {49, "excercise"}};
    for (const std::string lang : {"hi", "ur"}) {
        // Must be set before the pager moves, because the label takes its language when the page
        // appears. The second round starts again from page 2 and so shows the pages anew.
        Tiravel::lang = lang;
        for (auto& [frame, name] : labels) {
            pager()->gotoAndStop(frame);
            r->advance(100);
            auto* label = page()->child<rt::MovieClip>(name);
            ASSERT_NE(label, nullptr) << "page " << frame << " has no " << name;
            EXPECT_EQ(label->currentLabel(), std::optional<std::string>(lang)) << name << " on page " << frame;
            // The caption on page 2 is left out of this check, which concerns the heading clip
            // inside the exercise label.
            if (name == "excercise") {
                EXPECT_NE(label->child<rt::MovieClip>("mcHead"), nullptr) << "page " << frame;
            }
        }
    }
    pager()->gotoAndStop(39);  // the waw madda page opens with its own heading: no exercise
    EXPECT_EQ(page()->getChildByName("excercise"), nullptr);
}

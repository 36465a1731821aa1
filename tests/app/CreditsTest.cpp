// The credits overlay: its picture of the screen, the deferred wiring of its
// buttons, the language frames, the fades, and the rating and sharing
// services behind its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "AppFixture.h"
#include "BuildSettings.h"
#include "Constants.h"
#include "core/SharedObject.h"
#include "ui/CreditsScreen.h"
#include "utils/RateApplication.h"
#include "utils/ShareCoding.h"

using fixture::PackBuilder;

namespace {

// A clip that rests where it is sent, so that a frame it shows means
// something was sent there.
class StillClip : public rt::MovieClip {
public:
    explicit StillClip(const rt::ClipInit& init) : MovieClip(init) {
        // Frame 1 has no label, while "ur" and "hi" are on 2 and 3. Without the stop the clip
        // would play on to them by itself and look as if it had been sent.
        addFrameScript(1, [this] { stop(); });
    }
};

// Records what the overlay draws and whether the overlay was showing then.
struct RecordingRenderer : rt::SnapshotRenderer {
    // The source pointer is kept only to compare which object was drawn.
    struct Draw {
        rt::DisplayObject* source;
        int w, h;
        rt::Color background;
        bool overlayShown;
    };
    std::vector<Draw> draws;
    // Whether the overlay shows is noted here, during the call, because it is visible by the time
    // a test can look. The bitmap returned has the size asked for, which lets the test check the
    // picture's size too.
    std::shared_ptr<rt::BitmapData> draw(rt::DisplayObject& source, int w, int h, rt::Color bg) override {
        bool shown = Tiravel::creditWindow && Tiravel::creditWindow->visible;
        draws.push_back({&source, w, h, bg, shown});
        return std::make_shared<rt::BitmapData>(w, h, bg);
    }
};

// One child of the overlay: its name, its top left corner and whether it follows the language. The
// table both builds the pack and aims the taps, so the two cannot drift apart.
struct Spot {
    const char* name;
    double x, y;
    bool languageFrames;  // sent to the frame of the language
};
// Where the overlay's children stand (each 100 x 60), over a full-screen mcBg.
const Spot kSpots[] = {
    {"mcHead", 0, 0, true},         {"pic1", 0, 100, true},
    {"pic2", 0, 200, false},        {"nameCredit", 0, 300, true},
    {"mcContants", 0, 400, true},   {"btnShareToFriends", 300, 0, true},
    {"btnRateUs", 300, 100, true},  {"btnSendFeedback", 300, 200, true},
    {"btnOurWork", 300, 300, true}, {"btnMail", 300, 400, false},
};

// A name missing from the table throws, so a misspelt one fails the test instead of tapping
// somewhere else.
const Spot& spot(const std::string& name) {
    for (auto& s : kSpots)
        if (name == s.name) return s;
    throw std::logic_error("no spot " + name);
}

rt::Pack creditsPack() {
    PackBuilder b;
    auto& root = b.clip("Root");
    b.box("page", 750, 1334, 0xFF112233);
    PackBuilder::place(root, "page", "page");
    b.box("art", 100, 60);
    // The three frames are the unlabelled first one and one for each language, so a clip that was
    // sent nowhere can be told from one that was.
    auto& lc = b.clip("langClip", 3, "StillClip");
    PackBuilder::label(lc, "ur", 2);
    PackBuilder::label(lc, "hi", 3);
    PackBuilder::place(lc, "art", "");
    auto& cs = b.clip("CreditsScreen", 1, "CreditsScreen");
    b.box("bg", 750, 1334, 0xFFFFFFFF);
    auto& bg = b.clip("bgClip", 1, "StillClip");  // shapes hand taps to their parent: the art sits in a clip
    PackBuilder::place(bg, "bg", "");
    PackBuilder::place(cs, "bgClip", "mcBg");
    // Placed after mcBg so that they lie above it and get their own taps. The two columns are 300
    // apart and the rows 100, while the art is 100 by 60, so no two overlap.
    for (auto& s : kSpots) PackBuilder::place(cs, "langClip", s.name, 1, 1, s.x, s.y);
    return b.pack;
}

class Credits : public ::testing::Test {
protected:
    Credits() : t(creditsPack(), "credits") {
        t.registry.add<StillClip>("StillClip");
        t.start();
        // Root is a plain clip in this pack, with no document class to fill ROOT in, so the
        // fixture does it.
        Tiravel::ROOT = t->root();
    }

    // What the document class does on GO_TO_CREDITS, minus silencing.
    CreditsScreen& open() {
        // The overlay is put into creditWindow before it is shown, as the drawing test and the
        // closing tests look for it there. By the time showHandler returns the picture has been
        // taken. The reference returned is good only while creditWindow or the root still holds
        // the overlay; once it has faded out and been removed, it must not be used.
        auto cs = t->library().createAs<CreditsScreen>("CreditsScreen");
        Tiravel::creditWindow = cs;
        t->root()->addChild(cs);
        cs->showHandler();
        return *cs;
    }
    void tapOn(const std::string& name) {
        // Aims at the middle of the 100 by 60 art: btnRateUs at (300, 100) is tapped at (350,
        // 130).
        const auto& s = spot(name);
        t->tap(s.x + 50, s.y + 30);
    }
    std::vector<rt::FakePlatform::Call> calls(const std::string& op) { return t.fakes.platform.callsOf(op); }

    // Declared before the runtime so that it is set up first and torn down last.
    fixture::FreshApp fresh_;
    fixture::AppRuntime t;
};

// The text is spelled out here and only the store address and application id come from the
// settings, so a change in the wording makes the sharing test fail.
std::string expectedShareText() {
    return std::string("Tiravel with Audio - A good app on play store!") +
           "Tiravel Basic Qurani Qaida for Kids. It is with audio for each words.Get it at " +
           settings::GOOGLE_PLAY_DETAILS + "?id=" + settings::ANDROID_ID + ", Play 'Tiravel with Audio'";
}

}  // namespace

TEST_F(Credits, ThePictureIsTheRootAloneOnWhiteAtCanvasSize) {
    RecordingRenderer renderer;
    // Has to be in place before open, because the picture is taken while the overlay is being
    // shown.
    t->services().snapshots = &renderer;
    auto& cs = open();
    ASSERT_EQ(renderer.draws.size(), 1u);
    const auto& d = renderer.draws[0];
    EXPECT_EQ(d.source, t->root());
    EXPECT_EQ(d.w, 750);
    EXPECT_EQ(d.h, 1334);
    EXPECT_EQ(d.background, 0xFFFFFFFFu);
    EXPECT_FALSE(d.overlayShown) << "the overlay must not hide the page in its own picture";
    EXPECT_TRUE(cs.visible);
    EXPECT_EQ(cs.rootClip, t->root());
    ASSERT_TRUE(cs.picture);
    EXPECT_EQ(cs.picture->width, 750);
    EXPECT_EQ(cs.picture->height, 1334);
    // Long enough for the deferred wiring and the fade to pass, either of which might have drawn a
    // second time.
    t->advance(1000);
    EXPECT_EQ(renderer.draws.size(), 1u) << "the picture is taken once";
}

TEST_F(Credits, TheFourButtonsAndLanguageFramesWaitFor200ms) {
    Tiravel::lang = "hi";
    auto& cs = open();
    // 150 ms is short of the 200 and the next 100 ms go past it, so the same four taps are made on
    // both sides of the moment.
    t->advance(150);
    for (const char* b : {"btnShareToFriends", "btnRateUs", "btnSendFeedback", "btnOurWork"}) tapOn(b);
    EXPECT_TRUE(calls("share").empty());
    EXPECT_TRUE(calls("mail").empty());
    EXPECT_TRUE(calls("openURL").empty());
    EXPECT_TRUE(t.fakes.rating.calls.empty());
    // The language was set before opening, yet the clip still rests on its first frame: the
    // language frames wait as well.
    EXPECT_EQ(cs.child<rt::MovieClip>("mcHead")->currentFrame(), 1);

    t->advance(100);
    for (const char* b : {"btnShareToFriends", "btnRateUs", "btnSendFeedback", "btnOurWork"}) tapOn(b);
    // Exactly one call each: the early taps were lost and not kept until the buttons were wired.
    EXPECT_EQ(calls("share").size(), 1u);
    EXPECT_EQ(calls("mail").size(), 1u);
    EXPECT_EQ(calls("openURL").size(), 1u);
    EXPECT_EQ(t.fakes.rating.calls, std::vector<std::string>{"showRatingDialog"});
}

TEST_F(Credits, LanguageChildrenGoToTheFrameOfTheLanguageOthersStay) {
    for (std::string lang : {"ur", "hi"}) {
        SCOPED_TRACE(lang);
        Tiravel::lang = lang;
        // Lets go of the overlay of the previous language, which was never closed by a tap.
        Tiravel::creditWindow.reset();
        auto& cs = open();
        t->advance(250);
        for (auto& s : kSpots) {
            auto* c = cs.child<rt::MovieClip>(s.name);
            ASSERT_NE(c, nullptr) << s.name;
            // A clip on an unlabelled frame gives "-", which matches no language and so fails the
            // check.
            if (s.languageFrames) EXPECT_EQ(c->currentLabel().value_or("-"), lang) << s.name;
            else EXPECT_EQ(c->currentFrame(), 1) << s.name;
        }
        // Taken off by hand, without a fade, so that the next overlay is alone on the root.
        t->root()->removeChild(&cs);
    }
}

TEST_F(Credits, ShareSendsTheExactTextThePictureAndTheStoreLink) {
    auto& cs = open();
    t->advance(250);
    tapOn("btnShareToFriends");
    auto share = calls("share");
    ASSERT_EQ(share.size(), 1u);
    EXPECT_EQ(share[0].args[0], expectedShareText());
    EXPECT_EQ(share[0].args[1], "750x1334");
    EXPECT_EQ(share[0].args[2], Constants::strApplicationURL);
    // Compares the pointers: the platform gets the very picture taken on opening and not a copy or
    // a new one.
    EXPECT_EQ(t.fakes.platform.lastPicture, cs.picture);
    tapOn("btnShareToFriends");
    ASSERT_EQ(calls("share").size(), 2u);
    EXPECT_EQ(t.fakes.platform.lastPicture, cs.picture) << "every share from one overlay sends the same picture";
}

TEST_F(Credits, ButtonsOfTheOverlay) {
    open();
    tapOn("btnMail");  // at once, not deferred
    auto urls = calls("openURL");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].args, (std::vector<std::string>{std::string("mailto:") + settings::CONTACT_MAIL, "_blank"}));

    t->advance(250);
    // Feedback is one of the four deferred buttons, hence the wait before it.
    tapOn("btnSendFeedback");
    auto mail = calls("mail");
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0].args,
              (std::vector<std::string>{settings::CONTACT_MAIL, "Tiravel with Audio", "", "", "", "0", "true"}));

    tapOn("btnOurWork");
    urls = calls("openURL");
    // The fake keeps its calls, so the mail address opened earlier is still the first of the two.
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[1].args, (std::vector<std::string>{settings::FB_APPS_URL, "_blank"}));

    t.fakes.platform.failOpen = true;  // a failure to open is not reported
    EXPECT_NO_THROW(tapOn("btnOurWork"));
    EXPECT_NO_THROW(tapOn("btnMail"));
}

TEST_F(Credits, ServicesTheDeviceLacksDoNothing) {
    // This one switch makes the fake turn down both sharing and mail, as the two empty lists below
    // show.
    t.fakes.platform.shareOk = false;
    t.fakes.rating.supported = false;
    open();
    t->advance(250);
    tapOn("btnShareToFriends");
    tapOn("btnSendFeedback");
    tapOn("btnRateUs");
    EXPECT_TRUE(calls("share").empty());
    EXPECT_TRUE(calls("mail").empty());
    EXPECT_TRUE(t.fakes.rating.calls.empty());

    // Unlike the unsupported service above, there is now no object to ask, so the tap must not
    // reach through the pointer.
    t->services().rating = nullptr;  // no rating service at all
    EXPECT_NO_THROW(tapOn("btnRateUs"));
}

TEST_F(Credits, FadesInThenACloseTargetFadesItOutAndRemovesIt) {
    auto& cs = open();
    EXPECT_EQ(cs.alpha, 0.0);
    // By 600 ms both the fade in and the 200 ms wait for the wiring are over.
    t->advance(600);
    EXPECT_EQ(cs.alpha, 1.0);

    // A weak pointer does not keep the overlay alive, so its expiry at the end proves that the
    // root and creditWindow both let go of it. From then on cs refers to nothing.
    std::weak_ptr<rt::DisplayObject> life = cs.weak_from_this();
    tapOn("pic1");
    tapOn("mcHead");  // a second close while fading out changes nothing
    EXPECT_TRUE(cs.isClosing());
    EXPECT_EQ(Tiravel::creditWindow.get(), &cs) << "the guard holds until the fade has ended";
    EXPECT_EQ(cs.parent(), t->root());
    t->advance(600);
    EXPECT_EQ(Tiravel::creditWindow, nullptr);
    EXPECT_TRUE(life.expired());
}

TEST_F(Credits, EveryCloseTargetClosesTheOtherChildrenDoNot) {
    for (std::string target : {"mcBg", "mcHead", "pic1", "pic2", "nameCredit", "mcContants", "btnMail"}) {
        SCOPED_TRACE(target);
        // The two children that do not close leave their overlay in creditWindow, so it is cleared
        // before the next one opens.
        Tiravel::creditWindow.reset();
        auto& cs = open();
        auto keep = cs.shared_from_this();  // the overlay frees itself once closed
        t->advance(250);
        // The point (700, 1300) is clear of every spot, the last of which ends at x 400 and y 460,
        // so the tap lands on the background.
        if (target == "mcBg") t->tap(700, 1300);
        else tapOn(target);
        bool closes = target != "mcContants" && target != "btnMail";
        EXPECT_EQ(cs.isClosing(), closes);
        t->advance(600);
        // An overlay that closed has no parent by now. One that stayed open is removed here, or it
        // would lie under the next one.
        if (cs.parent()) t->root()->removeChild(&cs);
    }
}

TEST_F(Credits, AFreshOverlayTakesAFreshPicture) {
    auto& first = open();
    // Holding the first picture keeps its memory in use, so the second cannot get the same address
    // and the comparison below means something.
    auto firstPicture = first.picture;
    t->advance(250);
    tapOn("pic2");
    t->advance(600);
    ASSERT_EQ(Tiravel::creditWindow, nullptr);

    auto& second = open();
    EXPECT_EQ(t.fakes.snapshots.count, 2);
    ASSERT_TRUE(second.picture);
    EXPECT_NE(second.picture, firstPicture);
    t->advance(250);
    tapOn("btnShareToFriends");
    EXPECT_EQ(t.fakes.platform.lastPicture, second.picture);
}

// --- the rating service

TEST_F(Credits, RatingSetUpForEachStore) {
    struct Case {
        std::string store, impl, id;
    } cases[] = {{"google", "Android", settings::ANDROID_ID}, {"apple", "iOS", settings::APPID}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.store);
        // The fakes live for the whole test, so the calls of the first store would otherwise count
        // for the second.
        t.fakes.rating.calls.clear();
        t.fakes.debugLines.clear();
        t.fakes.rating.store = c.store;
        // Making the object is the whole setup; no other method is called.
        RateApplication rate;
        // The order matters: the id from the settings is set first, the service is asked for its
        // own, and that answer then replaces the first. The two limits and the launch report
        // follow only after the final id is set.
        EXPECT_EQ(t.fakes.rating.calls, (std::vector<std::string>{
                                            "setApplicationId " + c.impl + " " + c.id,
                                            "retrieveApplicationId",
                                            "setApplicationId " + c.impl + " retrieved-id",
                                            "setLaunchesUntilPrompt 5",
                                            "setDaysUntilReminder 7",
                                            "applicationLaunched",
                                        }));
        EXPECT_EQ(t.fakes.debugLines, std::vector<std::string>{"retrieved-id"});
    }
}

TEST_F(Credits, ARatingFailureSkipsTheRestAndIsOnlyDebugOutput) {
    t.fakes.rating.failOn = true;
    EXPECT_NO_THROW(RateApplication{});
    ASSERT_FALSE(t.fakes.rating.calls.empty());
    // The record ends with the second setApplicationId, so the limits and the launch report were
    // not carried out after the failure.
    EXPECT_EQ(t.fakes.rating.calls.back(), "setApplicationId Android retrieved-id");
    ASSERT_FALSE(t.fakes.debugLines.empty());
    EXPECT_EQ(t.fakes.debugLines.back(), "ERROR 2::rating service unavailable");

    // Only the dialog throws here, so the failure comes from showRateUs and not from the setup.
    struct Failing : rt::FakeRatingService {
        void showRatingDialog() override { throw std::runtime_error("no dialog"); }
    } failing;
    t->services().rating = &failing;
    EXPECT_NO_THROW(RateApplication::showRateUs());
    EXPECT_EQ(t.fakes.debugLines.back(), "ERROR showRateUs::no dialog");

    t->services().rating = nullptr;
    EXPECT_NO_THROW(RateApplication{});
    EXPECT_NO_THROW(RateApplication::showRateUs());
}

TEST_F(Credits, AFailingShareSheetIsNotFatal) {
    struct Throwing : rt::FakePlatform {
        void share(const std::string&, std::shared_ptr<rt::BitmapData>, const std::string&) override {
            throw std::runtime_error("share sheet gone");
        }
    } throwing;
    t->services().platform = &throwing;
    // No picture is passed, since the fake throws before it would look at one.
    EXPECT_NO_THROW(ShareCoding::shareGenericMessageWithImage(nullptr));
    ASSERT_FALSE(t.fakes.debugLines.empty());
    EXPECT_EQ(t.fakes.debugLines.back(), "ERROR share::share sheet gone");
}

// --- opening from the help button, through the document class

namespace {

rt::Pack shellPack() {
    rt::Pack pack = creditsPack();
    PackBuilder b;
    b.pack = std::move(pack);
    // Root is now given the document class, so opening the overlay goes through the app's own
    // handling of the help button and not through a helper.
    auto& root = b.clip("Root", 1, "Tiravel");
    b.sound("recitation", 10);
    auto& seg = b.clip("segment", 48);
    // The sound covers all 48 frames of the segment, so it is playing when the overlay opens and
    // there is something to silence.
    seg.audio.push_back({"recitation", 1, 48});
    PackBuilder::place(root, "segment", "segment");
    auto& help = b.clip("mcHelp", 1, "mcHelp");
    b.button("helpArt");
    PackBuilder::place(help, "helpArt", "btnHelp");
    PackBuilder::place(root, "mcHelp", "mcHelp", 1, 1, 600, 1200);  // clear of the overlay's buttons
    return b.pack;
}

class Help : public ::testing::Test {
protected:
    Help() : t(shellPack(), "help") {
        t.registry.add<StillClip>("StillClip");
        t.make();
        t.start();
    }
    void tapHelp() { t->tap(650, 1230); }
    // Counts the overlays that are direct children of the root; each cast that succeeds adds 1.
    // Unlike creditWindow, which can hold only one, this reveals a second overlay.
    size_t overlays() {
        size_t n = 0;
        for (auto& c : t->root()->children()) n += dynamic_cast<CreditsScreen*>(c.get()) != nullptr;
        return n;
    }
    fixture::FreshApp fresh_;
    fixture::AppRuntime t;
};

}  // namespace

TEST_F(Help, TwoQuickTapsOpenOneOverlayOnTopAndSilenceTheApp) {
    // Lets the segment start its sound, or the later check for silence would pass with nothing to
    // stop.
    t->advance(100);
    ASSERT_EQ(t.fakes.audio.playing(), std::vector<std::string>{"recitation"});
    tapHelp();
    ASSERT_TRUE(Tiravel::creditWindow);
    EXPECT_EQ(t->root()->children().back().get(), Tiravel::creditWindow.get()) << "on top of the main timeline";
    EXPECT_TRUE(t.fakes.audio.playing().empty());
    // Some more frames go by to show that the main timeline does not start the recitation again
    // under the overlay.
    t->advance(100);
    EXPECT_TRUE(t.fakes.audio.playing().empty());
    // The overlay's background covers the help button: a second tap through it
    // would close the overlay, so the second request comes from the button itself.
    auto* help = t->root()->child<rt::MovieClip>("mcHelp");
    rt::Event again(Constants::GO_TO_CREDITS, true, true);
    help->dispatchEvent(again);
    EXPECT_EQ(overlays(), 1u);
    EXPECT_EQ(t.fakes.snapshots.count, 1);
    // The second request was received and turned down with this line, so the count of one is not
    // due to an event that went nowhere.
    EXPECT_NE(std::find(t.fakes.debugLines.begin(), t.fakes.debugLines.end(), "window is not nulls"),
              t.fakes.debugLines.end());
}

TEST_F(Help, NothingOpensWhileFadingOutAFreshOverlayAfter) {
    tapHelp();
    // Keeps the first overlay alive, so that it can still be compared after the second request.
    auto first = Tiravel::creditWindow;
    t->advance(300);
    t->tap(700, 1300);  // mcBg: close
    t->advance(200);
    // This request comes 200 ms into the fade out. The overlay is still in creditWindow then, and
    // that is what turns the request down; 600 ms after the closing tap it is gone.
    rt::Event during(Constants::GO_TO_CREDITS, true, true);
    t->root()->child<rt::MovieClip>("mcHelp")->dispatchEvent(during);
    EXPECT_EQ(overlays(), 1u);
    EXPECT_EQ(Tiravel::creditWindow, first);
    t->advance(400);
    EXPECT_EQ(overlays(), 0u);
    EXPECT_EQ(Tiravel::creditWindow, nullptr);

    // Drops the test's own hold, so nothing of the first overlay remains when the second opens.
    first.reset();
    tapHelp();
    ASSERT_TRUE(Tiravel::creditWindow);
    EXPECT_EQ(overlays(), 1u);
    EXPECT_EQ(t.fakes.snapshots.count, 2) << "a fresh picture";
}

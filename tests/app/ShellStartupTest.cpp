// Start-up, the start screen, the stored language and the credits opening.
#include <stdexcept>

#include "ShellFixture.h"
#include "ui/CreditsScreen.h"

namespace shellfx {
namespace {

std::vector<std::string> opsOf(const rt::FakePlatform& p) {
    std::vector<std::string> out;
    for (auto& c : p.calls) out.push_back(c.op + (c.args.empty() ? "" : " " + c.args[0]));
    return out;
}

std::string labelOf(rt::DisplayObject* o) {
    auto* c = dynamic_cast<rt::MovieClip*>(o);
    return c && c->currentLabel() ? *c->currentLabel() : "<none>";
}

using ShellStartup = ShellTest;

TEST_F(ShellStartup, ConstructorThenFrameOneInOrderAndStopsOnTheStartScreen) {
    launch();
    EXPECT_EQ(opsOf(fakes().platform), (std::vector<std::string>{"initNativeCore", "showAll", "keepAwake true",
                                                                 "touchPointInput", "keepAwake true"}));
    EXPECT_EQ(Tiravel::getInstance(), root());
    EXPECT_EQ(Tiravel::ROOT, root());
    EXPECT_FALSE(fakes().rating.calls.empty());  // the rating service was started
    EXPECT_TRUE(root()->hasEventListener(Constants::GO_TO_CREDITS));
    // The touch tool sits on top of the main timeline.
    ASSERT_TRUE(doc()->_touchTool);
    EXPECT_EQ(doc()->_touchTool->parent(), root());
    // Frame 1 ran on to frame 2, which stops; the dedication took itself off.
    EXPECT_EQ(root()->currentFrame(), 2);
    EXPECT_FALSE(root()->isPlaying());
    EXPECT_EQ(named("mcDedicate"), nullptr);
    rt().advance(500);
    EXPECT_EQ(root()->currentFrame(), 2);
    EXPECT_TRUE(fakes().audio.plays().empty());  // the start screen starts no sound by itself
}

// A platform whose native core throws when initialised.
class BrokenCorePlatform : public rt::FakePlatform {
public:
    void initNativeCore() override { throw std::runtime_error("no core"); }
};

TEST_F(ShellStartup, NativeCoreMissingOrFailingIsIgnored) {
    build();
    t->runtime.reset();
    BrokenCorePlatform broken;
    auto services = fakes().services(t->storeDir);
    services.platform = &broken;
    t->runtime = std::make_unique<rt::Runtime>(t->pack, t->registry, services);
    t->start();
    rt().tick();
    EXPECT_EQ(root()->currentFrame(), 2);
    EXPECT_EQ(opsOf(broken).front(), "showAll");  // start-up went on past the failure

    TearDown();
    fresh();
    build();
    fakes().platform.nativeCore = false;
    launch();
    EXPECT_TRUE(fakes().platform.callsOf("initNativeCore").empty());
    EXPECT_EQ(root()->currentFrame(), 2);
}

TEST_F(ShellStartup, StoredLanguageIsRestoredAtLaunch) {
    struct Case {
        const char* name;
        nlohmann::json stored;  // null: nothing stored
        std::string lang;
    } cases[] = {
        {"empty store", nullptr, "ur"},  {"stored hi", "hi", "hi"},    {"stored ur", "ur", "ur"},
        {"stored empty text", "", "ur"}, {"stored a number", 3, "ur"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        build();
        if (!c.stored.is_null()) {
            auto so = rt::SharedObject::getLocal(Constants::SHARED_OBJ_NAME);
            so->data["lang"] = c.stored;
            ASSERT_TRUE(so->flush());
            rt::SharedObject::resetCache();
        }
        launch();
        EXPECT_EQ(Tiravel::lang, c.lang);
        // The label clip on the start screen shows the language from the start.
        EXPECT_EQ(labelOf(named("mcTitle")), c.lang);
        TearDown();
    }
}

TEST_F(ShellStartup, LanguageButtonsWriteTheStoreAtOnceAndTheChoiceSurvivesARestart) {
    launch();
    rt().advance(50);
    tapAt(kHindi);
    EXPECT_EQ(Tiravel::lang, "hi");
    EXPECT_EQ(storedLang(), "hi");
    // The label already on screen keeps its frame; the main screen shows Hindi.
    EXPECT_EQ(labelOf(named("mcTitle")), "ur");
    tapAt(kPlay);
    EXPECT_EQ(labelOf(named("btnNext")), "hi");

    relaunch();
    EXPECT_EQ(Tiravel::lang, "hi");
    rt().advance(50);
    tapAt(kUrdu);
    EXPECT_EQ(Tiravel::lang, "ur");
    EXPECT_EQ(storedLang(), "ur");
}

TEST_F(ShellStartup, AStoreThatCannotBeWrittenChangesTheLanguageForThisRunOnly) {
    launch();
    rt().advance(50);
    tapAt(kHindi);  // stored for good
    for (auto step : {rt::SharedObject::FlushStep::OpenTemp, rt::SharedObject::FlushStep::Rename}) {
        rt::SharedObject::setFaultHook([step](rt::SharedObject::FlushStep s) { return s == step; });
        tapAt(kUrdu);
        EXPECT_EQ(Tiravel::lang, "ur");
        tapAt(kPlay);
        EXPECT_EQ(labelOf(named("btnNext")), "ur");  // the new language holds for the run

        relaunch();  // clears the fault
        EXPECT_EQ(Tiravel::lang, "hi");
        rt().advance(50);
    }
}

TEST_F(ShellStartup, StartScreenButtonsRespondOnlyAfter40ms) {
    launch();  // frame 2 entered at 0 ms
    rt().setClock(39);
    tapAt(kPlay);
    tapAt(kHindi);
    EXPECT_EQ(root()->currentFrame(), 2);
    EXPECT_EQ(Tiravel::lang, "ur");
    rt().setClock(40);
    rt().tick();
    tapAt(kHindi);
    EXPECT_EQ(Tiravel::lang, "hi");
    tapAt(kPlay);
    EXPECT_EQ(root()->currentFrame(), kMainFrame);
    EXPECT_EQ(root()->currentLabel(), std::optional<std::string>("main"));
    EXPECT_FALSE(root()->isPlaying());
}

TEST_F(ShellStartup, HeadingTapRestartsTheHeadingSoundAfterStoppingEverything) {
    launch();
    tapAt(kHeading);  // wired at once, no delay
    rt().advance(500);
    tapAt(kHeading);
    auto& log = fakes().audio.log;
    std::vector<std::string> ops;
    for (auto& e : log) ops.push_back(e.op + (e.sound.empty() ? "" : " " + e.sound));
    // Entering frame 2 stops everything; each tap stops the last heading and
    // everything else, then plays the heading from its beginning.
    EXPECT_EQ(ops, (std::vector<std::string>{"stopAll", "stopAll", "play QAIDA_TIRAVEL", "stop QAIDA_TIRAVEL",
                                             "stopAll", "play QAIDA_TIRAVEL"}));
    EXPECT_EQ(log.back().offset, 0);
    ASSERT_TRUE(Tiravel::sndChannel);
    EXPECT_TRUE(Tiravel::sndChannel->playing());
}

TEST_F(ShellStartup, StopAllSoundOnTheStartScreenStopsSoundAndTouchesNoTrack) {
    launch();
    tapAt(kHeading);
    Tiravel::stopAllSound();
    EXPECT_TRUE(fakes().audio.playing().empty());
    // With no channel from the last sound, the global stop still runs.
    fakes().audio.setNoChannels(true);
    tapAt(kHeading);
    EXPECT_FALSE(Tiravel::sndChannel);
    fakes().audio.clear();
    Tiravel::stopAllSound();
    ASSERT_EQ(fakes().audio.log.size(), 1u);
    EXPECT_EQ(fakes().audio.log[0].op, "stopAll");
}

TEST_F(ShellStartup, GoToCreditsOpensOneOverlayOnTopAndSilences) {
    launch();
    tapAt(kHeading);
    rt::Event open(Constants::GO_TO_CREDITS, true);
    named("mcHeading")->dispatchEvent(open);  // bubbles up to the document
    ASSERT_TRUE(Tiravel::creditWindow);
    auto* overlay = Tiravel::creditWindow.get();
    EXPECT_EQ(overlay->parent(), root());
    EXPECT_EQ(root()->getChildAt(root()->numChildren() - 1), overlay);
    EXPECT_FALSE(overlay->pendingInit());
    EXPECT_TRUE(fakes().audio.playing().empty());

    rt::Event again(Constants::GO_TO_CREDITS, true);
    named("mcHeading")->dispatchEvent(again);
    EXPECT_EQ(Tiravel::creditWindow.get(), overlay);
    int overlays = 0;
    for (auto& c : root()->children()) overlays += dynamic_cast<CreditsScreen*>(c.get()) != nullptr;
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(fakes().debugLines.back(), "window is not nulls");
}

TEST_F(ShellStartup, LabelClipsShowTheLanguageTheyWereCreatedWith) {
    for (std::string lang : {"ur", "hi", "xx"}) {
        SCOPED_TRACE(lang);
        fresh();
        build();
        Tiravel::lang = lang;
        launch();
        auto* title = dynamic_cast<rt::MovieClip*>(named("mcTitle"));
        ASSERT_TRUE(title);
        // A language without a frame leaves the clip on its frame 1.
        EXPECT_EQ(title->currentFrame(), lang == "ur" ? 2 : lang == "hi" ? 3 : 1);
        EXPECT_FALSE(title->isPlaying());
        TearDown();
    }
}

}  // namespace
}  // namespace shellfx

/*
 * Runs a real runtime over a fake platform and a clock moved by hand, and checks how events, taps,
 * focus and timers are delivered. Each test builds a small pack of symbols, hands it to a
 * TestRuntime and works with what start() returns. Input calls such as keyDown only queue, and
 * handlers run in the next tick, so checks come after tick(), advance() or tap(). Handlers and
 * timers append to a vector, whose content and order are then compared with the expected sequence.
 */
#include <gtest/gtest.h>

#include "Fixture.h"

using fixture::PackBuilder;
using fixture::TestRuntime;

namespace {

// Records each call it gets. It derives from rt::Lifetime because listeners are tied to an owner
// whose end the dispatcher can notice.
struct Listener : rt::Lifetime {
    std::vector<std::string> seen;
    void onTap(rt::Event& e) {
        auto* t = dynamic_cast<rt::DisplayObject*>(e.target);
        auto* c = dynamic_cast<rt::DisplayObject*>(e.currentTarget);
        // Logs "type target/currentTarget", for example "touchTap btn1/btn1". A side that is null
        // or no display object shows as "?".
        seen.push_back(e.type + " " + (t ? t->name : "?") + "/" + (c ? c->name : "?"));
    }
    void onOther(rt::Event& e) { seen.push_back("other"); }
};

// The holder sits at (100, 100), so on the stage btn1 covers x 100 to 200 and btn2 covers x 300 to
// 400, both at y 100 to 200. The coordinates in the tests below rely on this layout, with a gap
// from x 200 to 300.
PackBuilder twoButtons() {
    PackBuilder b;
    auto& root = b.clip("Root");
    b.clip("Holder");
    b.button("Btn", 100, 100);
    auto& holder = b.pack.symbols["Holder"];
    PackBuilder::place(holder, "Btn", "btn1", 1, 1, 0, 0);
    PackBuilder::place(holder, "Btn", "btn2", 1, 1, 200, 0);
    PackBuilder::place(root, "Holder", "holder", 1, 1, 100, 100);
    return b;
}

}  // namespace

TEST(Events, CustomEventBubblesToTheRootWithTargetAndCurrentTarget) {
    TestRuntime t(twoButtons().pack);
    auto& r = t.start();
    Listener l;
    r.root()->addEventListener("GO", &l, &Listener::onTap);
    auto* btn = r.root()->child<rt::Container>("holder")->getChildByName("btn2");
    rt::Event e("GO", true, true);
    btn->dispatchEvent(e);
    // The event climbs from btn2 through the holder to the root. The target stays btn2 while
    // currentTarget is the object whose listener runs.
    EXPECT_EQ(l.seen, (std::vector<std::string>{"GO btn2/root"}));
    rt::Event quiet("GO", false);
    btn->dispatchEvent(quiet);
    EXPECT_EQ(l.seen.size(), 1u) << "a non-bubbling event stays on its target";
}

TEST(Events, AddingTheSameListenerTwiceLeavesOne) {
    TestRuntime t(twoButtons().pack);
    auto& r = t.start();
    Listener l;
    auto* btn = r.root()->child<rt::Container>("holder")->getChildByName("btn1");
    btn->addEventListener(rt::EventType::TAP, &l, &Listener::onTap);
    // A listener is identified by its owner together with its method. The repeat of onTap adds
    // nothing, while onOther on the same owner counts as a second entry.
    btn->addEventListener(rt::EventType::TAP, &l, &Listener::onTap);
    btn->addEventListener(rt::EventType::TAP, &l, &Listener::onOther);
    EXPECT_EQ(btn->listenerCount(rt::EventType::TAP), 2u);
    Listener other;
    btn->addEventListener(rt::EventType::TAP, &other, &Listener::onTap);
    EXPECT_EQ(btn->listenerCount(rt::EventType::TAP), 3u) << "another owner is another listener";
}

TEST(Events, TapNeedsReleaseOverThePressedObject) {
    TestRuntime t(twoButtons().pack);
    auto& r = t.start();
    Listener l;
    auto* holder = r.root()->child<rt::Container>("holder");
    holder->getChildByName("btn1")->addEventListener(rt::EventType::TAP, &l, &Listener::onTap);
    holder->getChildByName("btn2")->addEventListener(rt::EventType::TAP, &l, &Listener::onTap);
    r.tap(150, 150);
    EXPECT_EQ(l.seen, (std::vector<std::string>{"touchTap btn1/btn1"}));
    l.seen.clear();
    // a drag that ends on another button is no tap at all
    r.pointerDown(150, 150);
    // x 250 falls in the gap between the buttons, and the release at x 350 lands on btn2. Neither
    // btn1 nor btn2 may report a tap, and both are listened to.
    r.pointerMove(250, 150);
    r.pointerUp(350, 150);
    r.tick();
    EXPECT_TRUE(l.seen.empty());
    // a drag that comes back to the pressed button is a tap
    r.pointerDown(150, 150);
    // Both this point and the release at (160, 160) lie inside btn1, whose bottom edge is at y
    // 200.
    r.pointerMove(150, 190);
    r.pointerUp(160, 160);
    r.tick();
    EXPECT_EQ(l.seen.size(), 1u);
    // a hidden button takes no tap
    holder->getChildByName("btn1")->visible = false;
    l.seen.clear();
    r.tap(150, 150);
    EXPECT_TRUE(l.seen.empty());
}

// A button reaching past the stage's bottom edge, as an item of a page scrolled
// up does: the part off the stage lies in the bar under the canvas.
TEST(Events, APressOffTheStageReachesNothing) {
    PackBuilder b = twoButtons();
    b.pack.stageWidth = 750;
    b.pack.stageHeight = 300;
    // The button spans y 250 to 350 on a stage that ends at 300, so only its upper half can be
    // pressed.
    PackBuilder::place(b.pack.symbols["Root"], "Btn", "low", 1, 1, 100, 250);
    TestRuntime t(b.pack);
    auto& r = t.start();
    Listener l;
    r.root()->getChildByName("low")->addEventListener(rt::EventType::TAP, &l, &Listener::onTap);
    // The stage listeners see presses that bubble up from any object, so an empty log proves that
    // nothing at all was dispatched, not just that the button stayed silent.
    r.stage().addEventListener(rt::EventType::POINTER_DOWN, &l, &Listener::onTap);
    r.stage().addEventListener(rt::EventType::POINTER_UP, &l, &Listener::onTap);
    r.tap(150, 320);  // the button's part in the bar
    r.tap(-20, 280);  // a bar at the side
    EXPECT_TRUE(l.seen.empty());
    // pressed on the stage and released in the bar: the release still comes
    // (a swipe ends there), to the stage, and is no tap of the button
    r.pointerDown(150, 280);
    r.pointerUp(150, 320);
    r.tick();
    // The press hits the button and bubbles to the stage. The release at y 320 hits no object, so
    // the stage itself is its target.
    EXPECT_EQ(l.seen, (std::vector<std::string>{"mouseDown low/stage", "mouseUp stage/stage"}));
    l.seen.clear();
    r.tap(150, 280);
    // The three entries are the press, the release and the tap.
    EXPECT_EQ(l.seen.size(), 3u) << "a tap on the stage's part of the button";
}

TEST(Events, ListenerOfADestroyedOwnerIsSkipped) {
    TestRuntime t(twoButtons().pack);
    auto& r = t.start();
    auto* btn = r.root()->child<rt::Container>("holder")->getChildByName("btn1");
    {
        // The inner scope ends the owner before the tap while its entry was never removed by hand.
        Listener gone;
        btn->addEventListener(rt::EventType::TAP, &gone, &Listener::onTap);
    }
    r.tap(150, 150);  // must not call into the destroyed listener
    // The count is read after the tap, so this doesn't pin down when the dead entry is dropped,
    // only that it no longer counts by then.
    EXPECT_EQ(btn->listenerCount(rt::EventType::TAP), 0u);
}

TEST(Events, InputFieldTakesRestrictedCharactersAndKeysCarryTheCode) {
    PackBuilder b;
    auto& root = b.clip("Root");
    b.text("Field", "", true);
    PackBuilder::place(root, "Field", "txtPage", 1, 1, 0, 0);
    TestRuntime t(b.pack);
    auto& r = t.start();
    auto* field = r.root()->child<rt::TextField>("txtPage");
    field->setRestrict("0-9");
    unsigned code = 0;
    // The handler takes a KeyboardEvent directly, so this also covers registering a method whose
    // parameter is a derived event type.
    struct K : rt::Lifetime {
        unsigned* out;
        void onKey(rt::KeyboardEvent& e) { *out = e.charCode; }
    } k;
    k.out = &code;
    field->addEventListener(rt::EventType::KEY_DOWN, &k, &K::onKey);
    // The tap gives the field focus. The text and key calls below name no target, so they depend
    // on it.
    r.tap(10, 10);
    EXPECT_EQ(r.focus(), field);
    EXPECT_EQ(t.fakes.platform.callsOf("keyboard").size(), 1u) << "the on-screen keyboard opens with focus";
    r.textInput("4a2");
    r.keyDown(13, 13);
    r.tick();
    // The restriction drops the "a" and keeps the digits around it, rather than refusing the whole
    // string.
    EXPECT_EQ(field->text(), "42");
    EXPECT_EQ(code, 13u);
}

TEST(Timers, FireOnceInDueOrderAndSkipDeadOwners) {
    PackBuilder b;
    b.clip("Root");
    TestRuntime t(b.pack);
    auto& r = t.start();
    std::vector<int> fired;
    r.setTimeout(50, [&] { fired.push_back(50); });
    r.setTimeout(40, [&] { fired.push_back(40); });
    // 41 marks the second timer due at 40. Equal due times must fire in the order they were set,
    // and the 50 set first must still come last.
    r.setTimeout(40, [&] { fired.push_back(41); });
    {
        rt::Lifetime gone;
        // The token ties the timer to an owner that is gone before it falls due, so -1 must never
        // appear.
        r.setTimeout(
            10, [&] { fired.push_back(-1); }, gone.lifeToken());
    }
    r.advance(39);
    EXPECT_TRUE(fired.empty());
    // The clock is now at 99, past all three live timers. The later advance by 200 shows that none
    // of them repeats.
    r.advance(60);
    EXPECT_EQ(fired, (std::vector<int>{40, 41, 50}));
    r.advance(200);
    EXPECT_EQ(fired.size(), 3u);
}

TEST(Ticks, RunInputTimersFramesEnterFrameThenTickers) {
    PackBuilder b;
    auto& root = b.clip("Root", 3);
    b.button("Btn", 100, 100);
    PackBuilder::place(root, "Btn", "btn", 1, 3);
    TestRuntime t(b.pack);
    auto& r = t.start();
    std::vector<std::string> order;
    struct L : rt::Lifetime {
        std::vector<std::string>* o;
        void tap(rt::Event&) { o->push_back("input"); }
        void frame(rt::Event&) { o->push_back("enterFrame"); }
    } l;
    l.o = &order;
    r.root()->getChildByName("btn")->addEventListener(rt::EventType::TAP, &l, &L::tap);
    r.root()->addEventListener(rt::EventType::ENTER_FRAME, &l, &L::frame);
    // The root has three frames, so the one tick below has a further frame to enter and this
    // script to run.
    r.root()->addFrameScript(2, [&] { order.push_back("frame"); });
    r.setTimeout(10, [&] { order.push_back("timer"); });  // due after the input came
    r.addTicker([&](double) { order.push_back("ticker"); });
    r.pointerDown(10, 10);
    r.pointerUp(10, 10);
    // One frame interval gives a single tick, so the press, the release and every later phase are
    // handled together. Both pointer calls came at time 0, ahead of the timer due at 10.
    r.advance(r.frameIntervalMs());
    EXPECT_EQ(order, (std::vector<std::string>{"input", "timer", "frame", "enterFrame", "ticker"}));
}

// Ticks fall every 41.7 ms (250, then 291.7); a timer due at 258 and a key
// that comes between two ticks are handled in the next tick in time order.
TEST(Ticks, TimersDueAtOrBeforeAnInputsTimeFireBeforeIt) {
    struct Case {
        double inputAt;
        std::vector<std::string> order;
    } cases[] = {
        {257, {"key", "timer 258", "timer 280"}},
        {258, {"timer 258", "key", "timer 280"}},
        {262, {"timer 258", "key", "timer 280"}},
        {285, {"timer 258", "timer 280", "key"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.inputAt);
        PackBuilder b;
        b.clip("Root");
        TestRuntime t(b.pack);
        auto& r = t.start();
        std::vector<std::string> order;
        struct L : rt::Lifetime {
            std::vector<std::string>* o;
            void key(rt::Event&) { o->push_back("key"); }
        } l;
        l.o = &order;
        r.stage().addEventListener(rt::EventType::KEY_DOWN, &l, &L::key);
        // Set in reverse of their due order, so the expected result can't come from the order of
        // the calls.
        r.setTimeout(280, [&] { order.push_back("timer 280"); });
        r.setTimeout(258, [&] { order.push_back("timer 258"); });
        r.advance(250);
        auto ticks = r.tickCount();
        r.advance(c.inputAt - 250);
        // The latest input is at 285, still before the tick at 291.7. A tick in between would fire
        // timers early and make the case meaningless.
        ASSERT_EQ(r.tickCount(), ticks);  // no tick between 250 and the input
        r.keyDown(65, 65);
        EXPECT_TRUE(order.empty());
        // One interval from any of the input times crosses the tick at 291.7 and stops short of
        // the next one at 333.3.
        r.advance(r.frameIntervalMs());
        EXPECT_EQ(order, c.order);
    }
}

TEST(Ticks, AnInputTimeBeyondItsTickCountsAsTheTick) {
    PackBuilder b;
    b.clip("Root");
    TestRuntime t(b.pack);
    auto& r = t.start();
    std::vector<std::string> order;
    struct L : rt::Lifetime {
        std::vector<std::string>* o;
        void key(rt::Event& e) { o->push_back("key " + std::to_string(static_cast<rt::KeyboardEvent&>(e).charCode)); }
    } l;
    l.o = &order;
    r.stage().addEventListener(rt::EventType::KEY_DOWN, &l, &L::key);
    r.setClock(100);
    r.setTimeout(10, [&] { order.push_back("timer"); });  // due at 110
    r.keyDown(1, 1, 105);
    // This time lies far beyond the tick at 120 and is treated as 120. Taken literally, it would
    // pull in the timer due at 130 as well.
    r.keyDown(2, 2, 1e9);
    // Its own time of 115 is earlier than the 120 given to key 2, yet it stays behind it: keys
    // keep the order in which they were sent.
    r.keyDown(3, 3, 115);
    r.setTimeout(30, [&] { order.push_back("late timer"); });  // due at 130
    r.setClock(120);
    r.tick();
    // Key 1 at 105 precedes the timer due at 110, which precedes key 2 at 120. The late timer
    // waits for the next tick.
    EXPECT_EQ(order, (std::vector<std::string>{"key 1", "timer", "key 2", "key 3"}));
    r.setClock(130);
    r.tick();
    EXPECT_EQ(order.back(), "late timer");
}

TEST(Ticks, ManySmallStepsReachATickBeforeTheFirstOne) {
    PackBuilder b;
    b.clip("Root");
    TestRuntime t(b.pack);
    auto& r = t.start();
    // Each step is shorter than the 41.7 ms interval, so the steps have to add up. At 50 ms one
    // tick has passed and the second, at 83.3, has not.
    for (int i = 0; i < 5; ++i) r.advance(10);
    EXPECT_EQ(r.tickCount(), 1u);
}

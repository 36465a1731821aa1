/*
 * Builds a pack with four radio buttons, taps them by stage position or selects them from code,
 * and checks what their group reports. Groups are found by name through getGroup(), and a button
 * belongs to one group at a time. Ownership runs one way: a button holds its group, but the group
 * does not keep its buttons alive. A tap that changes the selection sends CHANGE from the group; a
 * selection made from code is silent.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
#include "core/RadioButtonGroup.h"

using rt::RadioButton;
using rt::RadioButtonGroup;

namespace {

// Three radio buttons rb1..rb3 (100 x 40, 200 apart) on the root; a fourth,
// one-frame symbol rbFlat.
fixture::PackBuilder radioPack() {
    fixture::PackBuilder b;
    auto& root = b.clip("Root");
    b.box("RbArt", 100, 40);
    // The second frame is the selected look; RbFlat below has one frame and so no such look.
    auto& rb = b.clip("Rb", 2, "RadioButton");
    fixture::PackBuilder::place(rb, "RbArt", "art");
    auto& flat = b.clip("RbFlat", 1, "RadioButton");
    fixture::PackBuilder::place(flat, "RbArt", "art");
    // A number rather than a string, unlike the other three, to check that it is read as text.
    flat.props = {{"value", 25}, {"label", "25 USD"}};
    for (int i = 1; i <= 3; ++i) {
        std::string n = std::to_string(i);
        // Each button gets its own copy of the Rb symbol, because value and label are read from
        // the symbol. For i = 2 that is Rb2 with "20 USD" and "$20", placed at x = 200.
        b.pack.symbols["Rb" + n] = rb;
        b.pack.symbols["Rb" + n].id = "Rb" + n;
        b.pack.symbols["Rb" + n].props = {{"value", n + "0 USD"}, {"label", "$" + n + "0"}};
        fixture::PackBuilder::place(root, "Rb" + n, "rb" + n, 1, 1, 200.0 * (i - 1), 0);
    }
    fixture::PackBuilder::place(root, "RbFlat", "rbFlat", 1, 1, 600, 0);
    return b;
}

struct Fixture {
    Fixture() : t(radioPack().pack) {
        // Registered before start(), which builds the root's children; the typed lookups below
        // rely on the class being known by then.
        t.registry.add<RadioButton>("RadioButton");
        t.start();
        for (int i = 1; i <= 3; ++i) rb[i - 1] = t->root()->child<RadioButton>("rb" + std::to_string(i));
        flat = t->root()->child<RadioButton>("rbFlat");
    }
    // Hits 50 units into the button: index 2 gives (450, 20), inside the box from 400 to 500.
    void tapButton(int i) { t->tap(200.0 * i + 50, 20); }  // 0-based
    fixture::TestRuntime t;
    // Plain pointers into the display tree, valid only while the buttons stay on the root.
    RadioButton* rb[3] = {};
    RadioButton* flat = nullptr;
};

// Notes the group's value at the moment of each call, so the log shows the order of the events and
// also whether the selection was already made. The group must be set before the first event.
struct Seen : rt::Lifetime {
    std::vector<std::string> log;
    std::shared_ptr<RadioButtonGroup> group;
    void onChange(rt::Event&) { log.push_back("change " + group->selectedValue()); }
    void onTap(rt::Event&) { log.push_back("tap " + group->selectedValue()); }
};

}  // namespace

TEST(RadioButton, ReadsValueAndLabelFromItsSymbolAndStartsUnselected) {
    Fixture f;
    ASSERT_TRUE(f.rb[0] && f.rb[1] && f.rb[2] && f.flat);
    EXPECT_EQ(f.rb[2]->value, "30 USD");
    EXPECT_EQ(f.rb[2]->label, "$30");
    EXPECT_EQ(f.flat->value, "25") << "a number reads as its text";
    for (auto* b : f.rb) {
        EXPECT_FALSE(b->selected());
        EXPECT_EQ(b->currentFrame(), 1);
    }
    // Long enough for many ticks; an ordinary two-frame clip would have moved on.
    f.t->advance(500);
    EXPECT_EQ(f.rb[0]->currentFrame(), 1) << "a radio button does not play through its frames";
}

TEST(RadioButtonGroup, ATapSelectsOneDeselectsTheOthersAndTellsTheChange) {
    Fixture f;
    auto group = RadioButtonGroup::getGroup("colorGrp");
    Seen seen;
    seen.group = group;
    for (auto* b : f.rb) group->addRadioButton(b);
    group->addEventListener(rt::EventType::CHANGE, &seen, &Seen::onChange);
    // Listening on the buttons after they joined: the selection is already made.
    for (auto* b : f.rb) b->addEventListener(rt::EventType::TAP, &seen, &Seen::onTap);
    EXPECT_EQ(group->selection(), nullptr);
    EXPECT_EQ(group->selectedValue(), "");

    f.tapButton(2);
    EXPECT_EQ(group->selection(), f.rb[2]);
    EXPECT_EQ(f.rb[2]->currentFrame(), 2);
    f.tapButton(0);
    f.tapButton(0);  // already selected: no change
    // The last tap hits a button that is already selected, so it adds a "tap" entry without a
    // "change" before it.
    EXPECT_EQ(seen.log,
              (std::vector<std::string>{"change 30 USD", "tap 30 USD", "change 10 USD", "tap 10 USD", "tap 10 USD"}));
    EXPECT_TRUE(f.rb[0]->selected());
    EXPECT_FALSE(f.rb[2]->selected());
    EXPECT_EQ(f.rb[0]->currentFrame(), 2);
    EXPECT_EQ(f.rb[2]->currentFrame(), 1);
    EXPECT_EQ(f.rb[1]->currentFrame(), 1);
}

TEST(RadioButtonGroup, SelectingFromCodeIsExclusiveAndQuiet) {
    Fixture f;
    auto group = RadioButtonGroup::getGroup("g");
    Seen seen;
    seen.group = group;
    group->addEventListener(rt::EventType::CHANGE, &seen, &Seen::onChange);
    for (auto* b : f.rb) group->addRadioButton(b);
    group->addRadioButton(f.flat);
    group->addRadioButton(f.rb[0]);  // twice: once
    // Three buttons and the flat one; the second adding of the first button is not counted.
    EXPECT_EQ(group->numRadioButtons(), 4u);

    f.rb[1]->setSelected(true);
    EXPECT_EQ(group->selection(), f.rb[1]);
    f.flat->setSelected(true);
    EXPECT_EQ(group->selection(), f.flat);
    EXPECT_FALSE(f.rb[1]->selected());
    EXPECT_EQ(f.flat->currentFrame(), 1) << "a one-frame symbol has no selected look";
    // Deselecting the selected button leaves the group with no selection instead of falling back
    // to the one before.
    f.flat->setSelected(false);
    EXPECT_EQ(group->selection(), nullptr);
    EXPECT_TRUE(seen.log.empty());
}

TEST(RadioButtonGroup, GroupsAreFoundByNameAndAButtonBelongsToOne) {
    Fixture f;
    auto a = RadioButtonGroup::getGroup("a");
    EXPECT_EQ(RadioButtonGroup::getGroup("a"), a);
    auto b = RadioButtonGroup::getGroup("b");
    EXPECT_NE(a, b);

    a->addRadioButton(f.rb[0]);
    a->addRadioButton(f.rb[1]);
    f.tapButton(0);
    EXPECT_EQ(a->selection(), f.rb[0]);

    // Changing the name moves the button: it leaves group a, whose count drops from 2 to 1, and
    // joins b.
    f.rb[1]->setGroupName("b");
    EXPECT_EQ(f.rb[1]->groupName(), "b");
    EXPECT_EQ(f.rb[1]->group(), b.get());
    EXPECT_EQ(a->numRadioButtons(), 1u);
    f.tapButton(1);
    EXPECT_EQ(b->selection(), f.rb[1]);
    EXPECT_EQ(a->selection(), f.rb[0]) << "a tap in one group leaves the other alone";
}

TEST(RadioButtonGroup, DroppedButtonsAreNeitherKeptNorCalled) {
    Fixture f;
    auto group = RadioButtonGroup::getGroup("colorGrp");
    for (auto* b : f.rb) group->addRadioButton(b);
    f.tapButton(1);
    ASSERT_EQ(group->selection(), f.rb[1]);

    // The temporary shared pointer is gone at the end of this statement, so the display tree is
    // again what keeps the button alive. After the removal f.rb[1] dangles and must not be used.
    std::weak_ptr<rt::DisplayObject> dropped = f.rb[1]->shared_from_this();
    f.t->root()->removeChild(f.rb[1]);
    EXPECT_TRUE(dropped.expired()) << "the group does not keep it alive";
    EXPECT_EQ(group->selection(), nullptr);
    EXPECT_EQ(group->selectedValue(), "");
    // The dropped button no longer counts, and the next tap must deselect the old choice without
    // calling into it.
    EXPECT_EQ(group->numRadioButtons(), 2u);

    f.tapButton(2);
    EXPECT_EQ(group->selection(), f.rb[2]);
    EXPECT_FALSE(f.rb[0]->selected());
}

TEST(RadioButtonGroup, LivesAsLongAsAButtonOrAnOwnerHoldsIt) {
    std::weak_ptr<RadioButtonGroup> weak;
    {
        Fixture f;
        auto group = RadioButtonGroup::getGroup("held");
        weak = group;
        group->addRadioButton(f.rb[0]);
        // Now the button's own reference is what keeps the group, and a lookup by name still finds
        // it with its selection.
        group.reset();
        EXPECT_FALSE(weak.expired()) << "its button holds it";
        f.tapButton(0);
        EXPECT_EQ(RadioButtonGroup::getGroup("held")->selection(), f.rb[0]);
    }
    EXPECT_TRUE(weak.expired());
    // The end of the fixture freed the button and with it the group, so the same name now gives a
    // new, empty one.
    EXPECT_EQ(RadioButtonGroup::getGroup("held")->numRadioButtons(), 0u);
}

#pragma once
// Radio buttons and their groups. A radio button is a clip used as a button:
// frame 1 shows it unselected, frame 2 (when its symbol has one) selected. Its
// symbol's props may give "value" and "label" (strings or numbers).
//
// A group is found by name and holds its buttons weakly: a dropped button
// leaves the group and is never called into. A tap on a member selects it,
// deselects the others and, when the selection changed, dispatches CHANGE on
// the group. The group's tap listener is added when the button joins, so a
// tap listener added on the button afterwards already sees the new selection.
#include <memory>
#include <string>
#include <vector>

#include "core/Clip.h"

namespace rt {

class RadioButtonGroup;

class RadioButton : public MovieClip {
public:
    explicit RadioButton(const ClipInit& init);
    RadioButton();  // made from code: one frame, no props

    std::string value;
    std::string label;

    bool selected() const { return selected_; }
    // Selecting a button of a group deselects the others (no CHANGE event:
    // that is for taps).
    void setSelected(bool on);

    const std::string& groupName() const { return groupName_; }
    // Moves the button into the group of that name (empty: into none).
    void setGroupName(const std::string& name);
    RadioButtonGroup* group() const { return group_.get(); }

    void initialize() override;

private:
    friend class RadioButtonGroup;
    void show(bool on);  // sets the flag and the frame, nothing else

    bool selected_ = false;
    std::string groupName_;
    std::shared_ptr<RadioButtonGroup> group_;
};

class RadioButtonGroup : public EventDispatcher, public std::enable_shared_from_this<RadioButtonGroup> {
public:
    // The live group of this name, made when none is.
    static std::shared_ptr<RadioButtonGroup> getGroup(const std::string& name);

    const std::string& name() const { return name_; }

    // Adds a button (once); it leaves the group it was in. Null is ignored.
    void addRadioButton(RadioButton* button);
    void removeRadioButton(RadioButton* button);

    // The selected live member, or null.
    RadioButton* selection() const;
    // Selects a member (null: none) and deselects the others; no CHANGE.
    void setSelection(RadioButton* button);
    // The selected member's value, or empty.
    std::string selectedValue() const;

    // Live members, in the order they joined.
    std::vector<RadioButton*> buttons() const;
    size_t numRadioButtons() const { return buttons().size(); }

private:
    struct Key {};

public:
    RadioButtonGroup(Key, std::string name) : name_(std::move(name)) {}

private:
    struct Member {
        RadioButton* button;
        std::weak_ptr<char> life;
        bool alive() const { return !life.expired(); }
    };
    ListenerKey tapKey() const { return ListenerKey{this, "RadioButtonGroup.tap"}; }
    void onTap(RadioButton* button);
    void prune();

    std::string name_;
    std::vector<Member> members_;
};

}  // namespace rt

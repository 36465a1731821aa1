/*
 * Keeps the buttons of a named group in step, so that selecting one deselects the rest. The group
 * stores no selection of its own: it reads and writes the buttons' flags through show(). Buttons
 * own their group while the group and the name registry hold only weak references, so a group
 * lives as long as a button or an outside caller holds it. Taps and setSelected() both end in
 * setSelection(), but only a tap dispatches CHANGE.
 */
#include "core/RadioButtonGroup.h"

#include <algorithm>
#include <map>

namespace rt {

namespace {

std::map<std::string, std::weak_ptr<RadioButtonGroup>>& registry() {
    static std::map<std::string, std::weak_ptr<RadioButtonGroup>> groups;
    return groups;
}

std::string propText(const nlohmann::json& props, const char* key) {
    auto it = props.find(key);
    if (it == props.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    // A number such as 3 becomes "3". Strings are returned above because dump() would put quotes
    // around them.
    return it->dump();
}

}  // namespace

// --- RadioButton

RadioButton::RadioButton(const ClipInit& init) : MovieClip(init) {
    buttonMode = true;
    mouseChildren = false;
    if (symbol_ && symbol_->props.is_object()) {
        value = propText(symbol_->props, "value");
        label = propText(symbol_->props, "label");
    }
    // Frames stand for states here; a playing clip would drift to the selected look without
    // selected_ being set.
    stop();
    addFrameScript(1, [this] { stop(); });
}

RadioButton::RadioButton() {
    buttonMode = true;
    mouseChildren = false;
    stop();
}

void RadioButton::initialize() {
    MovieClip::initialize();
    // A selection made before this point changed only the flag, so its frame is set now.
    show(selected_);
}

void RadioButton::show(bool on) {
    selected_ = on;
    if (pendingInit()) return;  // initialize() shows it
    // A selected button with a single frame stays on frame 1.
    int frame = on && totalFrames() >= 2 ? 2 : 1;
    if (currentFrame() != frame) gotoAndStop(frame);
}

void RadioButton::setSelected(bool on) {
    if (group_) {
        // A deselected button clears the group only if it holds the selection itself; otherwise
        // setSelection(nullptr) would deselect another member.
        if (on) group_->setSelection(this);
        else if (group_->selection() == this) group_->setSelection(nullptr);
        else show(false);
    } else {
        show(on);
    }
}

void RadioButton::setGroupName(const std::string& name) {
    if (name.empty()) {
        if (group_) group_->removeRadioButton(this);
        return;
    }
    // The returned pointer keeps a newly made group alive until the button takes its own hold.
    RadioButtonGroup::getGroup(name)->addRadioButton(this);
}

// --- RadioButtonGroup

std::shared_ptr<RadioButtonGroup> RadioButtonGroup::getGroup(const std::string& name) {
    auto& groups = registry();
    if (auto g = groups[name].lock()) return g;
    auto g = std::make_shared<RadioButtonGroup>(Key{}, name);
    groups[name] = g;
    return g;
}

void RadioButtonGroup::prune() {
    members_.erase(std::remove_if(members_.begin(), members_.end(), [](const Member& m) { return !m.alive(); }),
                   members_.end());
}

void RadioButtonGroup::addRadioButton(RadioButton* button) {
    if (!button) return;
    // Dead members go first, or a new button at a destroyed one's address would be taken for it
    // and not added.
    prune();
    for (auto& m : members_)
        if (m.button == button) return;
    // Must come before the fields are set below, as leaving the old group clears both.
    if (button->group_ && button->group_.get() != this) button->group_->removeRadioButton(button);
    // The button keeps its group alive; the group holds the button weakly.
    button->group_ = shared_from_this();
    button->groupName_ = name_;
    members_.push_back({button, button->lifeToken()});
    // Guarded by the group's life: a dropped group's listener is skipped. The
    // listener lives on the button, so the button is alive when it runs.
    button->addEventListener(
        EventType::TAP, tapKey(), [this, button](Event&) { onTap(button); }, lifeToken());
    // A button that joins selected wins over the group's present selection, without a CHANGE.
    if (button->selected()) setSelection(button);
}

void RadioButtonGroup::removeRadioButton(RadioButton* button) {
    prune();
    auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.button == button; });
    if (it == members_.end()) return;
    members_.erase(it);
    button->removeEventListener(EventType::TAP, tapKey());
    button->groupName_.clear();
    auto keep = std::move(button->group_);  // may be the last hold on this group
    button->group_.reset();
}

RadioButton* RadioButtonGroup::selection() const {
    for (auto& m : members_)
        if (m.alive() && m.button->selected()) return m.button;
    return nullptr;
}

void RadioButtonGroup::setSelection(RadioButton* button) {
    // A button that is not a live member matches nothing, which deselects all members just as null
    // does.
    for (auto& m : members_)
        if (m.alive()) m.button->show(m.button == button);
}

std::string RadioButtonGroup::selectedValue() const {
    RadioButton* s = selection();
    return s ? s->value : std::string();
}

std::vector<RadioButton*> RadioButtonGroup::buttons() const {
    std::vector<RadioButton*> out;
    for (auto& m : members_)
        if (m.alive()) out.push_back(m.button);
    return out;
}

void RadioButtonGroup::onTap(RadioButton* button) {
    if (selection() == button) return;
    // Selected before the dispatch, so CHANGE listeners read the new value.
    setSelection(button);
    Event change(EventType::CHANGE);
    dispatchEvent(change);
}

}  // namespace rt

/*
 * Keeps one list of listeners per event type and runs them against an event in the order they were
 * added. dispatchEvent fills in a target if none is set and leaves the calls to notifyListeners,
 * which walks a copy of the list. The copy shares its Listener objects with the list, so a removed
 * flag set during a dispatch is seen by the running loop.
 */
#include "core/Event.h"

#include <algorithm>

#include "core/DisplayObject.h"

namespace rt {

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListener(const std::string& type, ListenerKey key, Handler fn,
                                       std::weak_ptr<char> guard) {
    auto& list = listeners_[type];
    for (auto& l : list)
        if (!l->removed && l->key == key) return;  // already there: keep one
    auto l = std::make_shared<Listener>();
    l->key = std::move(key);
    l->fn = std::move(fn);
    // Read before the move below empties guard; it later tells a listener without a guard from one
    // whose guard has died.
    l->guarded = !guard.expired();
    l->guard = std::move(guard);
    list.push_back(std::move(l));
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerKey& key) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    // Erasing alone would not reach the copy held by a running notifyListeners; the flag does.
    for (auto& l : list)
        if (l->key == key) l->removed = true;
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& l) { return l->removed; }), list.end());
}

bool EventDispatcher::hasEventListener(const std::string& type) const { return listenerCount(type) > 0; }

size_t EventDispatcher::listenerCount(const std::string& type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return 0;
    size_t n = 0;
    for (auto& l : it->second)
        if (!l->removed && (!l->guarded || !l->guard.expired())) ++n;
    return n;
}

void EventDispatcher::notifyListeners(Event& e) {
    auto it = listeners_.find(e.type);
    if (it == listeners_.end()) return;
    // Walk a copy: a handler may add or remove listeners, or drop this object.
    auto snapshot = it->second;
    e.currentTarget = this;
    // stopPropagation() is not looked at here, so the object's remaining listeners still run.
    for (auto& l : snapshot) {
        if (l->removed) continue;
        if (l->guarded && l->guard.expired()) continue;
        l->fn(e);
    }
}

bool EventDispatcher::dispatchEvent(Event& e) {
    if (!e.target) e.target = this;
    notifyListeners(e);
    return !e.isDefaultPrevented();
}

}  // namespace rt

#pragma once
// Events and the dispatcher. Events of display objects travel in two phases
// only: at the target, then bubbling up through the parents to the stage when
// the event bubbles. A listener is keyed by (type, owner, handler): adding the
// same key twice leaves one listener.
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Lifetime.h"

namespace rt {

class DisplayObject;
class EventDispatcher;

namespace EventType {
inline constexpr const char* TAP = "touchTap";
inline constexpr const char* POINTER_DOWN = "mouseDown";
inline constexpr const char* POINTER_MOVE = "mouseMove";
inline constexpr const char* POINTER_UP = "mouseUp";
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* CHANGE = "change";
inline constexpr const char* COMPLETE = "complete";
inline constexpr const char* IO_ERROR = "ioError";
inline constexpr const char* SECURITY_ERROR = "securityError";
}  // namespace EventType

class Event {
public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}
    virtual ~Event() = default;
    virtual std::unique_ptr<Event> clone() const { return std::make_unique<Event>(*this); }

    std::string type;
    bool bubbles;
    bool cancelable;
    EventDispatcher* target = nullptr;
    EventDispatcher* currentTarget = nullptr;

    void stopPropagation() { stopped_ = true; }
    void preventDefault() {
        if (cancelable) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    bool propagationStopped() const { return stopped_; }

    // Typed access to the target and current target (null when of another kind).
    template <class T> T* targetAs() const { return dynamic_cast<T*>(target); }
    template <class T> T* currentAs() const { return dynamic_cast<T*>(currentTarget); }

private:
    bool stopped_ = false;
    bool defaultPrevented_ = false;
};

// Pointer events carry the position in stage (canvas) units and local units of
// the current target.
class PointerEvent : public Event {
public:
    PointerEvent(std::string type, double stageX, double stageY, bool bubbles = true)
        : Event(std::move(type), bubbles, false), stageX(stageX), stageY(stageY) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<PointerEvent>(*this); }
    double stageX, stageY;
    double localX = 0, localY = 0;
};

class KeyboardEvent : public Event {
public:
    KeyboardEvent(std::string type, unsigned charCode, unsigned keyCode)
        : Event(std::move(type), true, false), charCode(charCode), keyCode(keyCode) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<KeyboardEvent>(*this); }
    unsigned charCode;
    unsigned keyCode;
};

struct ListenerKey {
    const void* owner = nullptr;
    std::string handler;  // bytes of a member-function pointer, or a name
    bool operator==(const ListenerKey& o) const { return owner == o.owner && handler == o.handler; }
};

template <class T, class M> ListenerKey makeListenerKey(const T* owner, M method) {
    std::string bytes(sizeof(M), '\0');
    std::memcpy(bytes.data(), &method, sizeof(M));
    return ListenerKey{owner, bytes};
}

class EventDispatcher : public Lifetime {
public:
    using Handler = std::function<void(Event&)>;
    ~EventDispatcher() override;

    // Adds a listener; one with the same type and key already present is kept
    // and the new one dropped. `guard` (when set) must be alive for the call.
    void addEventListener(const std::string& type, ListenerKey key, Handler fn, std::weak_ptr<char> guard = {});

    // Member-function form: `obj->addEventListener(type, this, &Class::handler)`.
    // The handler may take Event& or any class derived from it.
    template <class T, class E> void addEventListener(const std::string& type, T* owner, void (T::*method)(E&)) {
        std::weak_ptr<char> guard;
        if constexpr (std::is_base_of_v<Lifetime, T>) guard = owner->lifeToken();
        addEventListener(
            type, makeListenerKey(owner, method),
            [owner, method](Event& e) {
                if (auto* typed = dynamic_cast<E*>(&e)) (owner->*method)(*typed);
            },
            guard);
    }
    template <class T, class E> void removeEventListener(const std::string& type, T* owner, void (T::*method)(E&)) {
        removeEventListener(type, makeListenerKey(owner, method));
    }
    void removeEventListener(const std::string& type, const ListenerKey& key);
    bool hasEventListener(const std::string& type) const;
    size_t listenerCount(const std::string& type) const;

    // Dispatches the event: to this object, then (for display objects and
    // bubbling events) up the parent chain. Returns false when cancelled.
    virtual bool dispatchEvent(Event& e);

    // Runs this object's own listeners for the event (no propagation).
    void notifyListeners(Event& e);

private:
    struct Listener {
        ListenerKey key;
        Handler fn;
        std::weak_ptr<char> guard;
        bool guarded = false;
        bool removed = false;
    };
    std::map<std::string, std::vector<std::shared_ptr<Listener>>> listeners_;
};

}  // namespace rt

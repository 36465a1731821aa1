#pragma once
// Builds display objects from the pack's symbols. A symbol naming a class
// registered here is built as that C++ class; a track symbol without a class
// of its own is built by the factory registered for its track kind; any other
// clip symbol is a plain clip.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Clip.h"
#include "core/Symbol.h"

namespace rt {

class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<MovieClip>(const ClipInit&)>;
    template <class T> void add(const std::string& className) {
        factories_[className] = [](const ClipInit& i) { return std::make_shared<T>(i); };
    }
    void addFactory(const std::string& className, Factory f) { factories_[className] = std::move(f); }
    const Factory* find(const std::string& className) const;
    bool has(const std::string& className) const { return find(className) != nullptr; }

    // Keys under which the two track mechanisms are registered.
    static constexpr const char* kRecitationTrack = "@recitation";
    static constexpr const char* kIndicatorTrack = "@indicator";

private:
    std::map<std::string, Factory> factories_;
};

class Library {
public:
    Library(const Pack& pack, const ClassRegistry& registry) : pack_(pack), registry_(registry) {}
    const Pack& pack() const { return pack_; }

    // A new instance of the symbol with its frame-1 subtree, constructors only;
    // null when the symbol is unknown. Call initialize() on it (or add it to a
    // clip's frame) to run its first-frame work.
    DisplayPtr create(const std::string& symbolId) const;
    template <class T> std::shared_ptr<T> createAs(const std::string& symbolId) const {
        return std::dynamic_pointer_cast<T>(create(symbolId));
    }
    DisplayPtr createPlaced(const Placement& p, int index) const;

private:
    const Pack& pack_;
    const ClassRegistry& registry_;
};

}  // namespace rt

#pragma once
// Every clip class of the app registers itself here, under the class name the
// content uses: TIRAVEL_REGISTER(mcWardmala) in its source file. A class that
// stands for several content names (LessonPage, LabelClip, LinkClip) adds each
// name from a table in its own source file.
#include <string>

#include "core/Library.h"

namespace app {

class AppClasses {
public:
    // The registry holding every app class.
    static rt::ClassRegistry& registry() {
        static rt::ClassRegistry r;
        return r;
    }
    template <class T> static bool add(const char* name) {
        registry().add<T>(name);
        return true;
    }
    static bool addFactory(const char* name, rt::ClassRegistry::Factory f) {
        registry().addFactory(name, std::move(f));
        return true;
    }
};

}  // namespace app

#define TIRAVEL_REGISTER(Cls) [[maybe_unused]] static const bool Cls##_registered_ = ::app::AppClasses::add<Cls>(#Cls)

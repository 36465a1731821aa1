#pragma once
// What every behaviour test of the app shares: the app's process-wide state
// put back as at a fresh launch, and a test runtime with the app's classes.
#include <string>
#include <utility>

#include "AppClasses.h"
#include "Fixture.h"
#include "Tiravel.h"
#include "core/SharedObject.h"

namespace fixture {

// Puts the app's process-wide state back as a fresh launch finds it, when
// made and again when dropped: the document class's statics, the settings
// store's cache of open stores and its fault hook. Declare it before the
// runtime it guards, so that it is made first and dropped last.
class FreshApp {
public:
    FreshApp() { relaunch(); }
    ~FreshApp() { relaunch(); }
    FreshApp(const FreshApp&) = delete;
    FreshApp& operator=(const FreshApp&) = delete;

    // The same within a test, between two runs of the app: what a new process
    // of the app would find.
    static void relaunch() {
        Tiravel::resetStatics();
        rt::SharedObject::resetCache();
        rt::SharedObject::setFaultHook({});
    }
};

// A test runtime over `pack` with every class of the app registered.
class AppRuntime : public TestRuntime {
public:
    explicit AppRuntime(rt::Pack p, const std::string& tag = "app") : TestRuntime(std::move(p), tag) {
        registry = app::AppClasses::registry();
    }
};

}  // namespace fixture

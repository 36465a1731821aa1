/*
 * Sets up the platform's rating service when a RateApplication is constructed, and opens its
 * dialog on request. Both paths fetch the service afresh from the current runtime and do nothing
 * when there is none. Exceptions thrown by the service calls go to debug output, not to the
 * caller.
 */
#include "utils/RateApplication.h"

#include <exception>
#include <string>

#include "Constants.h"
#include "core/Runtime.h"

namespace {

rt::RatingService* ratingService() {
    if (!rt::Runtime::hasCurrent()) return nullptr;
    return rt::Runtime::current().services().rating;
}

// Drops the line when no runtime is current, which a late answer may meet.
void debugOut(const std::string& line) {
    if (rt::Runtime::hasCurrent()) rt::Runtime::current().debug(line);
}

template <class F> void guarded(const char* prefix, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        debugOut(prefix + std::string(e.what()));
    } catch (...) {
        debugOut(prefix + std::string("unknown error"));
    }
}

}  // namespace

RateApplication::RateApplication() {
    rt::RatingService* service = ratingService();
    if (!service) return;  // no rating service on this platform
    guarded("ERROR 2::", [&] {
        // A store name other than "apple" gets the Android id.
        const bool apple = service->installerStore() == "apple";
        const std::string impl = apple ? "iOS" : "Android";
        if (apple) service->setApplicationId(impl, Constants::APPID);
        else service->setApplicationId(impl, Constants::ANDROID_ID);
        // The answer may come later: look the service up again then.
        service->retrieveApplicationId([impl](const std::string& id) {
            // This may run after the constructor has returned, so it has its own guard and holds
            // impl by value.
            guarded("ERROR 2::", [&] {
                rt::RatingService* s = ratingService();
                if (!s) return;
                s->setApplicationId(impl, id);
                debugOut(id);
            });
        });
        service->setLaunchesUntilPrompt(5);
        service->setDaysUntilReminder(7);
        service->applicationLaunched();
    });
}

void RateApplication::showRateUs() {
    rt::RatingService* service = ratingService();
    if (!service) return;
    guarded("ERROR showRateUs::", [&] {
        if (service->isSupported()) service->showRatingDialog();
    });
}

#pragma once
// The app-rating prompt: set up once at start-up (launch counting, reminder
// interval, store ids), shown on demand from the credits overlay.
class RateApplication {
public:
    // Sets the rating service up; a failure at any step skips the rest and
    // writes "ERROR 2::" and the message to debug output.
    RateApplication();
    // Shows the rating dialog when the service is supported.
    static void showRateUs();
};

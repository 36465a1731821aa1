#pragma once
// The names of the touch module's input modes, the values Config's
// SYSTEM_TOUCH_MODE may take. Every mode selects the same pointer listeners on
// this platform; the names are kept so that the module's settings read as the
// book app defines them (see Config.h for why the module keeps its shape).
#include <string>

class TouchType {
public:
    static const std::string TUIO;          // "tuio"
    static const std::string PQLABS;        // "pqlabs"
    static const std::string MOUSE;         // "mouse"
    static const std::string MSMULTITOUCH;  // "msmultitouch"
    static const std::string DEFAULT;       // "mouse"
};

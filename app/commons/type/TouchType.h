#pragma once
// The names of the touch module's input modes. Every mode selects the same
// pointer listeners on this platform; the names exist for the settings.
#include <string>

class TouchType {
public:
    static const std::string TUIO;          // "tuio"
    static const std::string PQLABS;        // "pqlabs"
    static const std::string MOUSE;         // "mouse"
    static const std::string MSMULTITOUCH;  // "msmultitouch"
    static const std::string DEFAULT;       // "mouse"
};

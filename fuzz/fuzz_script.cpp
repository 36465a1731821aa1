// The headless script parser: any text is read or refused with a ScriptError,
// never a crash; every command read stays within the bounds, and a refusal's
// message stays short and printable whatever the line held.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "headless/Script.h"

using rt::headless::Command;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (const Command& c : rt::headless::parseScript(text, "fuzz")) {
            for (double v : c.a)
                if (!std::isfinite(v) || std::fabs(v) > rt::headless::kMaxCoordinate + rt::headless::kMaxWaitMs)
                    std::abort();
            if ((c.kind == Command::Wait && !(c.a[0] >= 0 && c.a[0] <= rt::headless::kMaxWaitMs)) ||
                (c.kind == Command::Drag && !(c.a[4] >= 0 && c.a[4] <= rt::headless::kMaxWaitMs)))
                std::abort();
        }
    } catch (const rt::headless::ScriptError& e) {
        std::string m = e.what();
        if (m.size() > 400) std::abort();
        for (unsigned char ch : m)
            if (ch < 0x20 || ch == 0x7F) {
                std::fprintf(stderr, "an unprintable byte in: %s\n", m.c_str());
                std::abort();
            }
    }
    return 0;
}

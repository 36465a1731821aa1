#pragma once
// What the runtime can keep of a pack: the bounds the loader holds every
// number and every file of a pack to. A value past one is refused with its
// field and the bound, before anything is built from it.
#include <cstdint>

namespace rt::limits {

// Arrays and objects nested in book.json; checked before any walk that
// recurses, so that no text can exhaust the stack.
constexpr int kMaxDepth = 512;
// Bytes of book.json, and of any file the pack names.
constexpr std::uint64_t kMaxBookBytes = 256ull << 20;
constexpr std::uint64_t kMaxFileBytes = 256ull << 20;
// Frames a second: the ticker runs one tick per frame interval.
constexpr double kMinFrameRate = 1, kMaxFrameRate = 120;
// Pixels of the stage and of a picture (the largest texture a renderer takes).
constexpr int kMaxPixels = 16384;
// Frames of one timeline (about an hour at 24 a second).
constexpr int kMaxFrames = 100000;
// Seconds of one sound.
constexpr double kMaxSoundSeconds = 3600;
// Canvas units of a place, a size or a point, either way from 0.
constexpr double kMaxLength = 1e6;
// A placement's scale, either way from 0.
constexpr double kMaxScale = 1000;
// A text's font size, in canvas units.
constexpr double kMaxTextSize = 1000;
// The characters an input field may be limited to.
constexpr int kMaxChars = 100000;

}  // namespace rt::limits

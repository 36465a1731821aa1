#pragma once
// Instance names the code looks up in the content's display tree. The content
// places children under these names; the code finds them by name.
#include <string>

namespace names {

// The book pager on the main screen (class BookPager).
inline constexpr const char* kPager = "mcCon";
// The row container inside the bookmark list window (the same name, another clip).
inline constexpr const char* kBookListRows = "mcCon";
// The pager's slot for the page clip of the frame shown.
inline constexpr const char* kPageSlot = "clip";
// The page's recitation track, placed on the pager beside the page clip.
inline constexpr const char* kRecitationTrack = "mcSound1";
// The page's indicator track, inside the page clip.
inline constexpr const char* kIndicatorTrack = "mcIndi1";
// The alphabet recitation track, on the main screen itself.
inline constexpr const char* kAlphabetTrack = "mcAlifBaTaSnd";
// The bookmark clip, on every frame of the pager.
inline constexpr const char* kBookmarks = "mcBookMe";

// The segment label a button's instance name stands for: "_" followed by the
// name with its first "btn" removed: btn07 gives "_07", btnbtn2 "_btn2", a name
// without "btn" "_" + the name. Lesson pages, the alphabet page and the chapter
// index all name their targets so.
inline std::string segmentLabel(const std::string& instanceName) {
    std::string n = instanceName;
    if (auto pos = n.find("btn"); pos != std::string::npos) n.erase(pos, 3);
    return "_" + n;
}

}  // namespace names

#pragma once
// The shared, immutable definitions of the content pack. A symbol describes a
// clip, button, shape, text or image once; every instance on screen points at
// its definition and holds only its own state.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {

using Color = unsigned;  // 0xAARRGGBB

enum class SymbolKind { Clip, Button, Shape, Text, Image };

struct ShapeItem {
    enum class Type { Rect, Ellipse, Line, Polygon };
    Type type = Type::Rect;
    double x = 0, y = 0, w = 0, h = 0;
    double radius = 0;  // corner radius of a rect
    Color fill = 0;     // 0 alpha: no fill
    Color stroke = 0;   // 0 alpha: no stroke
    double strokeWidth = 0;
    std::vector<double> points;  // x0,y0,x1,y1,... for lines and polygons

    bool operator==(const ShapeItem&) const = default;
};

enum class TextDirection { Auto, LeftToRight, RightToLeft };
enum class TextAlign { Left, Center, Right };
// Middle centres the drawn glyphs (their ink, not the font's line box) in the
// box height: scripts whose fonts reserve much room above or below still sit
// in the middle of a button.
enum class TextVAlign { Top, Middle };

struct TextDef {
    std::string text;
    std::string font = "latin";  // a key of the pack's fonts
    double size = 32;
    Color color = 0xFF000000;
    TextDirection direction = TextDirection::Auto;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    double width = 0;      // box width; 0 sizes the box to the text
    double height = 0;     // box height; 0 sizes it to the text
    bool input = false;    // an input field the user types into
    std::string restrict;  // allowed characters, such as "0-9"
    int maxChars = 0;      // 0: no limit

    bool operator==(const TextDef&) const = default;
};

// One child placed on a span of frames. Keys, when present, move the child
// linearly between (frame, x, y) points within the span.
struct MotionKey {
    int frame = 1;
    double x = 0, y = 0;

    bool operator==(const MotionKey&) const = default;
};

struct Placement {
    std::string symbol;
    std::string name;
    int from = 1, to = 1;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;
    bool visible = true;
    std::vector<MotionKey> motion;

    bool operator==(const Placement&) const = default;
};

// Audio laid on a clip's timeline: plays while the playhead runs over the span.
struct AudioSpan {
    std::string sound;
    int from = 1, to = 1;

    bool operator==(const AudioSpan&) const = default;
};

enum class TrackKind { Recitation, Indicator };

// What a track does at one segment end.
enum class EndForm {
    StopAllReplay,   // stop; while looping, stop all sound and replay FRAME_STR
    PlainReplay,     // stop; while looping, replay FRAME_STR
    AlphabetReplay,  // stop-all replay, except on the game page
    GamePageReplay,  // plain replay, except on the game page (alphabet indicator)
    StopOnly,        // stop, never replay
};

struct TrackRecord {
    TrackKind kind = TrackKind::Recitation;
    std::vector<int> ends;       // strictly rising end frames, all above 1
    std::vector<EndForm> forms;  // one per end
    bool frame1StopsAllSound = false;
    std::vector<int> stops;  // extra frames that only stop the track

    bool operator==(const TrackRecord&) const = default;
};

struct SymbolDef {
    std::string id;
    SymbolKind kind = SymbolKind::Clip;
    std::string className;  // a registered C++ class, or empty
    int frames = 1;
    std::map<std::string, int> labels;       // label -> frame
    std::map<int, std::string> frameLabels;  // frame -> label placed on it
    std::vector<Placement> children;
    std::vector<AudioSpan> audio;
    std::optional<TrackRecord> track;
    std::vector<ShapeItem> shapes;                    // kind Shape
    TextDef text;                                     // kind Text
    std::string image;                                // kind Image: a key of the pack's images
    nlohmann::json props = nlohmann::json::object();  // class-specific data

    bool operator==(const SymbolDef&) const = default;
};

struct SoundDef {
    std::string file;     // relative to the pack folder
    double duration = 0;  // seconds

    bool operator==(const SoundDef&) const = default;
};

struct ImageDef {
    std::string file;
    int width = 0, height = 0;

    bool operator==(const ImageDef&) const = default;
};

struct Pack;

// Where the symbols and sounds of a pack come from when each is built as it
// is first asked for, from a pack that was checked whole when it was made.
class PackSource {
public:
    virtual ~PackSource() = default;
    // Builds the symbol `id` into `out` (its id already set); false when the
    // pack has no such symbol.
    virtual bool build(const Pack& pack, const std::string& id, SymbolDef& out) const = 0;
    // Builds the sound `key` into `out`; false when the pack has no such sound.
    virtual bool buildSound(const std::string& key, SoundDef& out) const = 0;
    // How many symbols the pack holds.
    virtual size_t count() const = 0;
    // Held while a symbol or a sound is looked up and built.
    std::mutex& mutex() const { return mutex_; }

private:
    mutable std::mutex mutex_;
};

struct Pack {
    int version = 1;
    double frameRate = 24;
    int stageWidth = 750, stageHeight = 1334;
    std::string root;
    std::string dir;                           // the pack folder
    std::map<std::string, std::string> fonts;  // key -> file
    // The sounds read so far: all of them, unless `source` is set.
    mutable std::map<std::string, SoundDef> sounds;
    std::map<std::string, ImageDef> images;
    // The symbols built so far: all of them, unless `source` is set. A
    // symbol once built stays where it is for as long as the pack.
    mutable std::map<std::string, SymbolDef> symbols;
    // Set when symbols and sounds are built as they are first asked for.
    std::shared_ptr<const PackSource> source;

    // The symbol of this id, built now if it has not been; null when the pack
    // has none.
    const SymbolDef* symbol(const std::string& id) const;
    // The sound of this key, read now if it has not been; null when the pack
    // has none.
    const SoundDef* sound(const std::string& key) const;
    // How many symbols the pack holds, built or not.
    size_t symbolCount() const { return source ? source->count() : symbols.size(); }
};

}  // namespace rt

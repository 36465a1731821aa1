#include "content/PackLoader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

#include "content/PackLimits.h"

#include <xxhash.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// A small book touching every kind of symbol. Pager places Box both itself and
// through Btn, so the nesting is a diamond, not a cycle. "note" fields are
// extras the loader must let through.
const char* const kBase = R"({
  "format": 1,
  "frameRate": 30,
  "stage": {"width": 640, "height": 960},
  "root": "Main",
  "note": "extra fields are allowed",
  "fonts": {"latin": "fonts/latin.ttf", "arabic": "fonts/arabic.ttf"},
  "sounds": {"head": {"file": "audio/head.ogg", "duration": 2.5}},
  "images": {"icon": {"file": "images/icon.png", "width": 64, "height": 32}},
  "symbols": {
    "Main": {"kind": "clip", "frames": 3, "labels": {"start": 1, "main": 3},
             "children": [{"symbol": "Pager", "name": "mcCon", "from": 3}]},
    "Pager": {"kind": "clip", "class": "Pager", "frames": 4,
              "labels": {"zeta": 2, "alpha": 2, "last": 4},
              "children": [
                {"symbol": "Box", "note": "lowest"},
                {"symbol": "Track", "name": "mcSound1", "from": 2, "to": 4, "x": 10, "y": -5.5,
                 "scaleX": 2, "scaleY": 0.5, "alpha": 0.25, "visible": false,
                 "motion": [[2, 0, 0], [4, 100, 50]]},
                {"symbol": "Title", "from": 1, "to": 1},
                {"symbol": "Icon"},
                {"symbol": "Btn"}],
              "audio": [{"sound": "head", "from": 1, "to": 2}, {"sound": "head"}],
              "props": {"scroll": [1, 3]}},
    "Track": {"kind": "clip", "frames": 10, "labels": {"_1": 2, "_2": 6},
              "track": {"kind": "recitation", "ends": [5, 10], "forms": "stopAll",
                        "frame1StopsAllSound": true, "stops": [1]}},
    "Indi": {"kind": "clip", "frames": 10,
             "track": {"kind": "indicator", "ends": [4, 7, 10], "forms": ["plain", "gamePage", "stop"]}},
    "Box": {"kind": "shape", "shapes": [
              {"type": "rect", "x": 1, "y": 2, "w": 30, "h": 40, "radius": 4,
               "fill": "#336699", "stroke": "#80ff0000", "strokeWidth": 2},
              {"type": "polygon", "points": [0, 0, 10, 0, 5, 8]}]},
    "Title": {"kind": "text", "text": {"text": "بسم", "font": "arabic", "size": 40, "color": "#Ff112233",
                                       "direction": "rtl", "align": "center", "width": 300,
                                       "input": true, "restrict": "0-9", "maxChars": 2}},
    "Plain": {"kind": "text"},
    "Icon": {"kind": "image", "image": "icon"},
    "Btn": {"kind": "button", "children": [{"symbol": "Box"}]}
  }
})";

// Parses kBase into a sorted object, so the order of labels in the text is lost here. Tests that
// depend on that order, or on a key being given twice, have to pass the text itself instead.
json base() { return json::parse(kBase); }

// The message of the refusal, or "(accepted)".
std::string refusal(const json& book) {
    // Passing false leaves the files named by the book unchecked, which is why "/pack" need not
    // exist. Only PackError is caught: any other exception, such as one from the JSON library,
    // escapes and fails the calling test instead of passing for a refusal.
    try {
        rt::parsePack(book, "/pack", false);
    } catch (const rt::PackError& e) {
        return e.what();
    }
    return "(accepted)";
}

// Like refusal(), but the loader does the parsing itself. Broken JSON and repeated keys can only
// be tested this way, because a book that is already parsed no longer shows them.
std::string refusalOfText(const std::string& text) {
    try {
        rt::parsePackText(text, "/pack", false);
    } catch (const rt::PackError& e) {
        return e.what();
    }
    return "(accepted)";
}

// A folder that exists exactly as long as the object does. The destructor deletes the whole tree,
// so the object must outlive each load from it, and a copy would delete the folder under the
// original.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // Two random numbers go into the name so that test processes running side by side do not
        // end up sharing a folder.
        path_ = fs::temp_directory_path() / ("tiravel-pack-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The overload taking an error_code reports failure without throwing. A destructor is
        // noexcept by default, so an exception from a failed removal would end the whole test
        // program.
        std::error_code ec;
        // remove_all deletes a symbolic link itself and not what it points to, so a test may leave
        // a link to a device in the folder.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    void write(const std::string& rel, const std::string& content = "") const {
        fs::path p = path_ / rel;
        // rel may have folders in it, as in "audio/head.ogg", and ofstream does not create them;
        // without this line the open would fail and no file would appear.
        fs::create_directories(p.parent_path());
        // Binary mode keeps the bytes exactly as given, which the sound headers need. The stream
        // is a temporary, so it is flushed and closed at the end of this statement and the file is
        // complete when write() returns. Empty content still creates a file, of size zero.
        std::ofstream(p, std::ios::binary) << content;
    }

private:
    fs::path path_;
};

// The first bytes of sound files: an Ogg page opening a stream with the given
// first packet, and a RIFF WAVE file with the given chunks.
std::string oggPage(const std::string& packet) {
    // The header built here is 28 bytes long: 4 for the tag, 1 for the version, 1 for the flags,
    // 20 zeros, 1 for the segment count and 1 for the lacing value. The packet therefore starts at
    // offset 28. The checksum stays zero, so these pages suit only a reader that does not verify
    // it.
    std::string page = "OggS";
    page += '\0';                   // version
    page += '\x02';                 // first page of the stream
    page += std::string(20, '\0');  // granule position, serial, sequence, checksum
    page += char(1);                // one lacing value
    // One lacing value describes a packet of at most 254 bytes, since 255 means that the packet
    // goes on in the next segment. The packets used in these tests are around 30 bytes or fewer.
    page += char(packet.size());
    return page + packet;
}

// Builds one RIFF chunk: a four-character id, the size of the body as four bytes with the lowest
// first, then the body. A body of 3001 bytes (0x0BB9) gives the size bytes B9 0B 00 00.
std::string chunk(const std::string& id, const std::string& body) {
    std::string c = id;
    for (int i = 0; i < 4; ++i) c += char((body.size() >> (8 * i)) & 0xFF);
    // RIFF chunks start on even offsets, so an odd body gets a zero byte after it that the size
    // field does not count. With a body of 3001 bytes a reader has to skip 3002 to find the next
    // chunk.
    return c + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string wave(const std::string& chunks) {
    std::string w = "RIFF";
    // The RIFF size counts everything after itself, so the four letters "WAVE" are added to the
    // chunks. For kFmt alone, 8 + 16 = 24 bytes, the field holds 28 and the whole file is 36 bytes
    // long.
    for (int i = 0; i < 4; ++i) w += char(((chunks.size() + 4) >> (8 * i)) & 0xFF);
    return w + "WAVE" + chunks;
}

// The packet is 7 bytes of type and name plus 23 filler bytes, 30 in all, which makes a page of 58
// bytes. It is enough for the loader to take the file for Ogg Vorbis, although no audio follows.
const std::string kVorbisHead = oggPage(std::string("\x01vorbis") + std::string(23, '\x01'));
// The length 16 has to be given because the literal contains zero bytes: without it std::string
// would stop at the first one and hold a single byte.
const std::string kFmt = chunk("fmt ",
                               std::string("\x01\x00\x01\x00\x22\x56\x00\x00\x44\xac\x00\x00\x02\x00\x10\x00", 16));

// Loads kBase from its text, not through base(), because the expected frame label for "Pager"
// depends on the order in which the labels are written. Each default is checked on an element that
// leaves the field out, next to one that sets it.
TEST(PackLoader, ReadsEveryPartOfAValidBook) {
    rt::Pack p = rt::parsePackText(kBase, "/pack", false);

    EXPECT_EQ(p.version, 1);
    EXPECT_DOUBLE_EQ(p.frameRate, 30);
    EXPECT_EQ(p.stageWidth, 640);
    EXPECT_EQ(p.stageHeight, 960);
    EXPECT_EQ(p.root, "Main");
    EXPECT_EQ(p.dir, "/pack");
    EXPECT_EQ(p.fonts.at("arabic"), "fonts/arabic.ttf");
    EXPECT_EQ(p.sounds.at("head").file, "audio/head.ogg");
    EXPECT_DOUBLE_EQ(p.sounds.at("head").duration, 2.5);
    EXPECT_EQ(p.images.at("icon").width, 64);
    EXPECT_EQ(p.images.at("icon").height, 32);
    EXPECT_EQ(p.symbols.size(), 9u);

    // symbol() returns a pointer, which is null for an id the book does not have, so the ids used
    // here must stay in kBase.
    const rt::SymbolDef& pager = *p.symbol("Pager");
    EXPECT_EQ(pager.id, "Pager");
    EXPECT_EQ(pager.kind, rt::SymbolKind::Clip);
    EXPECT_EQ(pager.className, "Pager");
    EXPECT_EQ(pager.frames, 4);
    EXPECT_EQ(pager.labels, (std::map<std::string, int>{{"zeta", 2}, {"alpha", 2}, {"last", 4}}));
    // Two labels on frame 2: the one written first in the text stands for the frame.
    EXPECT_EQ(pager.frameLabels, (std::map<int, std::string>{{2, "zeta"}, {4, "last"}}));
    // Props are kept as plain JSON, and a symbol without any gets an empty object, not null, as
    // "Main" shows below.
    EXPECT_EQ(pager.props, json::parse(R"({"scroll": [1, 3]})"));
    EXPECT_EQ(p.symbol("Main")->className, "");
    EXPECT_EQ(p.symbol("Main")->props, json::object());

    // ASSERT and not EXPECT, because the lines below index into the list: with fewer children the
    // test has to stop here instead of reading past the end.
    ASSERT_EQ(pager.children.size(), 5u);
    const rt::Placement& box = pager.children[0];  // every default
    EXPECT_EQ(box.symbol, "Box");
    EXPECT_EQ(box.name, "");
    EXPECT_EQ(box.from, 1);
    // The placement gives no "to", so it lasts to the final frame of the symbol that holds it,
    // which is 4 for "Pager". The frame count of "Box" has no part in this.
    EXPECT_EQ(box.to, 4);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.scaleX, 1);
    EXPECT_EQ(box.scaleY, 1);
    EXPECT_EQ(box.alpha, 1);
    EXPECT_TRUE(box.visible);
    EXPECT_TRUE(box.motion.empty());
    const rt::Placement& track = pager.children[1];
    EXPECT_EQ(track.name, "mcSound1");
    EXPECT_EQ(track.from, 2);
    EXPECT_EQ(track.to, 4);
    EXPECT_EQ(track.x, 10);
    // Exact comparison works for these fields because -5.5, 2, 0.5 and 0.25 all have exact binary
    // forms. A value such as 0.1 would need a comparison with a tolerance if the field were
    // narrower than double.
    EXPECT_EQ(track.y, -5.5);
    EXPECT_EQ(track.scaleX, 2);
    EXPECT_EQ(track.scaleY, 0.5);
    EXPECT_EQ(track.alpha, 0.25);
    EXPECT_FALSE(track.visible);
    ASSERT_EQ(track.motion.size(), 2u);
    // A motion key is written as [frame, x, y], so [4, 100, 50] puts the child at 100, 50 on frame
    // 4. That frame is counted in the parent's timeline and not from the start of the child's
    // span, which here begins at 2.
    EXPECT_EQ(track.motion[1].frame, 4);
    EXPECT_EQ(track.motion[1].x, 100);
    EXPECT_EQ(track.motion[1].y, 50);
    // "from" alone runs to the last frame.
    EXPECT_EQ(p.symbol("Main")->children[0].from, 3);
    EXPECT_EQ(p.symbol("Main")->children[0].to, 3);

    ASSERT_EQ(pager.audio.size(), 2u);
    EXPECT_EQ(pager.audio[0].sound, "head");
    EXPECT_EQ(pager.audio[0].to, 2);
    // The second entry names only its sound, so like a placement it covers the whole clip, frames
    // 1 to 4.
    EXPECT_EQ(pager.audio[1].from, 1);
    EXPECT_EQ(pager.audio[1].to, 4);

    using F = rt::EndForm;
    const rt::TrackRecord& rec = *p.symbol("Track")->track;
    EXPECT_EQ(rec.kind, rt::TrackKind::Recitation);
    EXPECT_EQ(rec.ends, (std::vector<int>{5, 10}));
    // A single form name in the book applies to every end. "stopAll" with ends 5 and 10 becomes a
    // list of two, so code that reads the record can always pair forms[i] with ends[i].
    EXPECT_EQ(rec.forms, (std::vector<F>{F::StopAllReplay, F::StopAllReplay}));
    EXPECT_TRUE(rec.frame1StopsAllSound);
    EXPECT_EQ(rec.stops, (std::vector<int>{1}));
    const rt::TrackRecord& ind = *p.symbol("Indi")->track;
    EXPECT_EQ(ind.kind, rt::TrackKind::Indicator);
    // Here the book gives a list, one name per end in the same order: "plain" for frame 4,
    // "gamePage" for frame 7 and "stop" for frame 10.
    EXPECT_EQ(ind.forms, (std::vector<F>{F::PlainReplay, F::GamePageReplay, F::StopOnly}));
    EXPECT_FALSE(ind.frame1StopsAllSound);
    // The track is optional, and a clip without one holds no value, which differs from a track
    // whose list of ends is empty.
    EXPECT_FALSE(pager.track.has_value());

    const auto& shapes = p.symbol("Box")->shapes;
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].type, rt::ShapeItem::Type::Rect);
    EXPECT_EQ(shapes[0].w, 30);
    EXPECT_EQ(shapes[0].radius, 4);
    // Colours are stored as 0xAARRGGBB. Six digits get full alpha, so "#336699" becomes
    // 0xFF336699, while eight digits carry their own, so "#80ff0000" becomes 0x80FF0000.
    EXPECT_EQ(shapes[0].fill, 0xFF336699u);
    EXPECT_EQ(shapes[0].stroke, 0x80FF0000u);
    EXPECT_EQ(shapes[0].strokeWidth, 2);
    EXPECT_EQ(shapes[1].type, rt::ShapeItem::Type::Polygon);
    // Points stay one flat list of x, y pairs: six numbers make the three corners (0, 0), (10, 0)
    // and (5, 8).
    EXPECT_EQ(shapes[1].points, (std::vector<double>{0, 0, 10, 0, 5, 8}));
    EXPECT_EQ(shapes[1].fill, 0u);  // no fill unless given

    const rt::TextDef& title = p.symbol("Title")->text;
    EXPECT_EQ(title.text, "بسم");
    EXPECT_EQ(title.font, "arabic");
    EXPECT_EQ(title.size, 40);
    EXPECT_EQ(title.color, 0xFF112233u);
    EXPECT_EQ(title.direction, rt::TextDirection::RightToLeft);
    EXPECT_EQ(title.align, rt::TextAlign::Center);
    EXPECT_EQ(title.width, 300);
    EXPECT_EQ(title.height, 0);
    EXPECT_TRUE(title.input);
    EXPECT_EQ(title.restrict, "0-9");
    EXPECT_EQ(title.maxChars, 2);
    // "Plain" has no "text" object at all, so everything in it is a default. The default font is
    // the key "latin", which the book must still define, and the default colour is opaque black,
    // unlike a shape's fill, which defaults to 0.
    const rt::TextDef& plain = p.symbol("Plain")->text;
    EXPECT_EQ(plain.font, "latin");
    EXPECT_EQ(plain.color, 0xFF000000u);
    EXPECT_EQ(plain.direction, rt::TextDirection::Auto);

    EXPECT_EQ(p.symbol("Icon")->image, "icon");
    EXPECT_EQ(p.symbol("Btn")->kind, rt::SymbolKind::Button);
    EXPECT_EQ(p.symbol("Btn")->children.size(), 1u);
}

TEST(PackLoader, ParsedJsonGivesTheSameBookSaveForLabelOrder) {
    // The loader walks the labels in the order the object yields them and the first one on a frame
    // stands for it. kBase writes "zeta" before "alpha", both on frame 2, so text gives "zeta"
    // where this sorted object gives "alpha".
    rt::Pack p = rt::parsePack(base(), "/pack", false);
    // A nlohmann::json object has sorted keys: "alpha" now comes first.
    EXPECT_EQ(p.symbol("Pager")->frameLabels.at(2), "alpha");
    EXPECT_EQ(p.symbol("Pager")->children.size(), 5u);
}

TEST(PackLoader, DefaultsWhenTheBookSaysLittle) {
    // The smallest book accepted here: a format, a root and one clip. Fonts, sounds, images and
    // the stage may all be left out, and the folder may be empty because files are not checked.
    rt::Pack p = rt::parsePack(json::parse(R"({"format": 1, "root": "M", "symbols": {"M": {"kind": "clip"}}})"), "",
                               false);
    EXPECT_DOUBLE_EQ(p.frameRate, 24);
    EXPECT_EQ(p.stageWidth, 750);
    EXPECT_EQ(p.stageHeight, 1334);
    EXPECT_EQ(p.symbol("M")->frames, 1);
    EXPECT_TRUE(p.symbol("M")->labels.empty());
}

// One way to spoil kBase. Each patch should break a single rule, since the loader reports one
// fault per book and a second one could hide the fault under test.
struct BadCase {
    const char* name;
    const char* patch;    // a JSON Patch applied to the base book
    const char* message;  // expected in the refusal
};

// Patch paths are JSON Pointers: "" is the whole book, a trailing "/" adds an entry with an empty
// key, and "/-" appends to an array, so a sixth child of "Pager" is reported as children[5].
// 2000000000 fits a 32-bit int and meets the upper bound, while 99999999999 does not fit and gets
// the "too large" message. A cycle is reported from its first symbol in key order: closing a loop
// between "Pager" and "Btn" reads Btn -> Pager -> Btn, because "Btn" sorts first.
const BadCase kBadCases[] = {
    {"book not an object", R"([{"op":"replace","path":"","value":[1]}])",
     "book.json: the book must be a JSON object, got an array"},
    {"format 2", R"([{"op":"replace","path":"/format","value":2}])", "book.json: format: version 2 is not supported"},
    {"format missing", R"([{"op":"remove","path":"/format"}])", "book.json: format: missing"},
    {"format as text", R"([{"op":"replace","path":"/format","value":"1"}])",
     "book.json: format: must be a whole number, got a string"},
    {"frame rate 0", R"([{"op":"replace","path":"/frameRate","value":0}])",
     "book.json: frameRate: must be from 1 to 120, got 0"},
    // Numbers past what the runtime can keep: a frame interval below the
    // clock's reach, sizes past any texture, times and counts past a book.
    {"frame rate huge", R"([{"op":"replace","path":"/frameRate","value":1e300}])",
     "book.json: frameRate: must be from 1 to 120, got 1e+300"},
    {"frame rate tiny", R"([{"op":"replace","path":"/frameRate","value":1e-300}])",
     "book.json: frameRate: must be from 1 to 120, got 1e-300"},
    {"stage too wide", R"([{"op":"replace","path":"/stage/width","value":16385}])",
     "book.json: stage.width: must be at most 16384, got 16385"},
    {"image too high", R"([{"op":"replace","path":"/images/icon/height","value":2000000000}])",
     "book.json: image 'icon': height: must be at most 16384, got 2000000000"},
    {"sound too long", R"([{"op":"replace","path":"/sounds/head/duration","value":1e300}])",
     "book.json: sound 'head': duration: must be at most 3600, got 1e+300"},
    {"frames too many", R"([{"op":"replace","path":"/symbols/Indi/frames","value":2000000000}])",
     "book.json: symbol 'Indi': frames: must be at most 100000, got 2000000000"},
    {"x far away", R"([{"op":"replace","path":"/symbols/Pager/children/1/x","value":-1e300}])",
     "book.json: symbol 'Pager': children[1].x: must be from -1000000 to 1000000, got -1e+300"},
    {"scale huge", R"([{"op":"replace","path":"/symbols/Pager/children/1/scaleY","value":1e9}])",
     "book.json: symbol 'Pager': children[1].scaleY: must be from -1000 to 1000, got 1000000000"},
    {"motion far away", R"([{"op":"replace","path":"/symbols/Pager/children/1/motion/1/2","value":1e18}])",
     "book.json: symbol 'Pager': children[1].motion[1][2]: must be from -1000000 to 1000000, got 1e+18"},
    {"shape too wide", R"([{"op":"replace","path":"/symbols/Box/shapes/0/w","value":1e300}])",
     "book.json: symbol 'Box': shapes[0].w: must be at most 1000000, got 1e+300"},
    {"shape point far away", R"([{"op":"replace","path":"/symbols/Box/shapes/1/points/3","value":1e300}])",
     "book.json: symbol 'Box': shapes[1].points[3]: must be from -1000000 to 1000000, got 1e+300"},
    {"text size huge", R"([{"op":"replace","path":"/symbols/Title/text/size","value":1e300}])",
     "book.json: symbol 'Title': text.size: must be at most 1000, got 1e+300"},
    {"text box too wide", R"([{"op":"replace","path":"/symbols/Title/text/width","value":1e300}])",
     "book.json: symbol 'Title': text.width: must be at most 1000000, got 1e+300"},
    {"max chars huge", R"([{"op":"replace","path":"/symbols/Title/text/maxChars","value":2000000000}])",
     "book.json: symbol 'Title': text.maxChars: must be at most 100000, got 2000000000"},
    {"frame rate null", R"([{"op":"replace","path":"/frameRate","value":null}])",
     "book.json: frameRate: must be a number, got null"},
    {"stage width 0", R"([{"op":"replace","path":"/stage/width","value":0}])",
     "book.json: stage.width: must be above 0, got 0"},
    {"stage height negative", R"([{"op":"replace","path":"/stage/height","value":-4}])",
     "book.json: stage.height: must be above 0, got -4"},
    {"stage height fractional", R"([{"op":"replace","path":"/stage/height","value":960.5}])",
     "stage.height: must be a whole number, got the number 960.5"},
    {"stage width huge", R"([{"op":"replace","path":"/stage/width","value":99999999999}])",
     "stage.width: the number 99999999999 is too large"},
    {"root unknown", R"([{"op":"replace","path":"/root","value":"Nope"}])", "book.json: root: unknown symbol 'Nope'"},
    {"root missing", R"([{"op":"remove","path":"/root"}])", "book.json: root: missing"},
    {"root not a clip", R"([{"op":"replace","path":"/root","value":"Btn"}])",
     "book.json: root: 'Btn' is a button symbol; the root must be a clip"},
    {"no symbols", R"([{"op":"replace","path":"/symbols","value":{}}])", "book.json: symbols: the book has no symbols"},
    {"symbols an array", R"([{"op":"replace","path":"/symbols","value":[]}])",
     "book.json: symbols: must be an object, got an array"},
    {"empty symbol id", R"([{"op":"add","path":"/symbols/","value":{"kind":"clip"}}])",
     "book.json: symbols: a symbol id must not be empty"},
    {"symbol a string", R"([{"op":"replace","path":"/symbols/Icon","value":"icon"}])",
     "book.json: symbol 'Icon': must be an object, got a string"},
    {"unknown kind", R"([{"op":"replace","path":"/symbols/Box/kind","value":"movie"}])",
     "book.json: symbol 'Box': kind: unknown kind 'movie'"},
    {"kind missing", R"([{"op":"remove","path":"/symbols/Icon/kind"}])", "book.json: symbol 'Icon': kind: missing"},
    {"children on a shape", R"([{"op":"add","path":"/symbols/Box/children","value":[]}])",
     "book.json: symbol 'Box': children: not used by a shape symbol"},
    {"frames on a button", R"([{"op":"add","path":"/symbols/Btn/frames","value":2}])",
     "book.json: symbol 'Btn': frames: not used by a button symbol"},
    {"shapes on a clip", R"([{"op":"add","path":"/symbols/Main/shapes","value":[]}])",
     "book.json: symbol 'Main': shapes: not used by a clip symbol"},
    {"frames 0", R"([{"op":"replace","path":"/symbols/Pager/frames","value":0}])",
     "book.json: symbol 'Pager': frames: must be 1 or more, got 0"},
    {"frames as text", R"([{"op":"replace","path":"/symbols/Pager/frames","value":"4"}])",
     "book.json: symbol 'Pager': frames: must be a whole number, got a string"},
    {"class a number", R"([{"op":"replace","path":"/symbols/Pager/class","value":3}])",
     "book.json: symbol 'Pager': class: must be a string, got the number 3"},
    {"label past the end", R"([{"op":"replace","path":"/symbols/Pager/labels/last","value":5}])",
     "book.json: symbol 'Pager': labels.last: frame 5 is past the last frame 4"},
    {"label on frame 0", R"([{"op":"replace","path":"/symbols/Pager/labels/zeta","value":0}])",
     "book.json: symbol 'Pager': labels.zeta: frame 0 is before the first frame 1"},
    {"label frame as text", R"([{"op":"replace","path":"/symbols/Pager/labels/zeta","value":"2"}])",
     "symbol 'Pager': labels.zeta: must be a whole number, got a string"},
    {"labels an array", R"([{"op":"replace","path":"/symbols/Pager/labels","value":[1]}])",
     "symbol 'Pager': labels: must be an object, got an array"},
    {"empty label", R"([{"op":"add","path":"/symbols/Pager/labels/","value":1}])",
     "symbol 'Pager': labels: a label name must not be empty"},
    {"children an object", R"([{"op":"replace","path":"/symbols/Pager/children","value":{}}])",
     "book.json: symbol 'Pager': children: must be an array, got an object"},
    {"child a number", R"([{"op":"replace","path":"/symbols/Pager/children/2","value":7}])",
     "symbol 'Pager': children[2]: must be an object, got the number 7"},
    {"child symbol unknown", R"([{"op":"replace","path":"/symbols/Pager/children/0/symbol","value":"Gone"}])",
     "book.json: symbol 'Pager': children[0].symbol: unknown symbol 'Gone'"},
    {"child symbol missing", R"([{"op":"remove","path":"/symbols/Pager/children/0/symbol"}])",
     "symbol 'Pager': children[0].symbol: missing"},
    {"child to past the end", R"([{"op":"replace","path":"/symbols/Pager/children/1/to","value":5}])",
     "book.json: symbol 'Pager': children[1].to: frame 5 is past the last frame 4"},
    {"child from 0", R"([{"op":"replace","path":"/symbols/Pager/children/1/from","value":0}])",
     "symbol 'Pager': children[1].from: frame 0 is before the first frame 1"},
    {"child from after to",
     R"([{"op":"replace","path":"/symbols/Pager/children/1/from","value":4},{"op":"replace","path":"/symbols/Pager/children/1/to","value":3}])",
     "symbol 'Pager': children[1]: from 4 is after to 3"},
    {"button child past its one frame", R"([{"op":"add","path":"/symbols/Btn/children/0/to","value":2}])",
     "symbol 'Btn': children[0].to: frame 2 is past the last frame 1"},
    {"child x as text", R"([{"op":"replace","path":"/symbols/Pager/children/1/x","value":"10"}])",
     "symbol 'Pager': children[1].x: must be a number, got a string"},
    {"child name a number", R"([{"op":"replace","path":"/symbols/Pager/children/1/name","value":1}])",
     "symbol 'Pager': children[1].name: must be a string, got the number 1"},
    {"child alpha above 1", R"([{"op":"replace","path":"/symbols/Pager/children/1/alpha","value":1.5}])",
     "symbol 'Pager': children[1].alpha: must be between 0 and 1, got 1.5"},
    {"child visible as text", R"([{"op":"replace","path":"/symbols/Pager/children/1/visible","value":"no"}])",
     "symbol 'Pager': children[1].visible: must be true or false, got a string"},
    {"motion key before the span", R"([{"op":"replace","path":"/symbols/Pager/children/1/motion/0","value":[1,0,0]}])",
     "symbol 'Pager': children[1].motion[0]: frame 1 is outside the span 2..4"},
    {"motion keys not rising", R"([{"op":"replace","path":"/symbols/Pager/children/1/motion/1","value":[2,5,5]}])",
     "children[1].motion[1]: frame 2 is not after the key before it (frame 2)"},
    {"motion key of two", R"([{"op":"replace","path":"/symbols/Pager/children/1/motion/0","value":[2,0]}])",
     "children[1].motion[0]: must be [frame, x, y], got an array"},
    {"motion x as text", R"([{"op":"replace","path":"/symbols/Pager/children/1/motion/1/1","value":"a"}])",
     "children[1].motion[1][1]: must be a number, got a string"},
    {"audio sound unknown", R"([{"op":"replace","path":"/symbols/Pager/audio/0/sound","value":"nope"}])",
     "book.json: symbol 'Pager': audio[0].sound: unknown sound 'nope'"},
    {"audio past the end", R"([{"op":"replace","path":"/symbols/Pager/audio/1","value":{"sound":"head","to":9}}])",
     "symbol 'Pager': audio[1].to: frame 9 is past the last frame 4"},
    {"audio not a list", R"([{"op":"replace","path":"/symbols/Pager/audio","value":"head"}])",
     "symbol 'Pager': audio: must be an array, got a string"},
    {"track kind unknown", R"([{"op":"replace","path":"/symbols/Track/track/kind","value":"music"}])",
     "book.json: symbol 'Track': track.kind: unknown track kind 'music'"},
    {"track ends missing", R"([{"op":"remove","path":"/symbols/Track/track/ends"}])",
     "symbol 'Track': track.ends: missing"},
    {"track ends not rising", R"([{"op":"replace","path":"/symbols/Track/track/ends","value":[5,5]}])",
     "symbol 'Track': track.ends[1]: end frame 5 is not above the end before it (5)"},
    {"track ends falling", R"([{"op":"replace","path":"/symbols/Track/track/ends","value":[6,5]}])",
     "symbol 'Track': track.ends[1]: end frame 5 is not above the end before it (6)"},
    {"track end on frame 1", R"([{"op":"replace","path":"/symbols/Track/track/ends","value":[1,5]}])",
     "symbol 'Track': track.ends[0]: an end frame must be above 1, got 1"},
    {"track end past the end", R"([{"op":"replace","path":"/symbols/Track/track/ends","value":[5,11]}])",
     "symbol 'Track': track.ends[1]: frame 11 is past the last frame 10"},
    {"track end fractional", R"([{"op":"replace","path":"/symbols/Track/track/ends/0","value":4.5}])",
     "symbol 'Track': track.ends[0]: must be a whole number, got the number 4.5"},
    {"track forms too few", R"([{"op":"replace","path":"/symbols/Indi/track/forms","value":["plain","stop"]}])",
     "book.json: symbol 'Indi': track.forms: 2 forms for 3 ends"},
    {"track form unknown", R"([{"op":"replace","path":"/symbols/Track/track/forms","value":"replay"}])",
     "symbol 'Track': track.forms: unknown form 'replay'"},
    {"track form unknown in list", R"([{"op":"replace","path":"/symbols/Indi/track/forms/1","value":"Plain"}])",
     "symbol 'Indi': track.forms[1]: unknown form 'Plain'"},
    {"track forms a number", R"([{"op":"replace","path":"/symbols/Track/track/forms","value":3}])",
     "symbol 'Track': track.forms: must be a form name or an array of them"},
    {"track forms missing", R"([{"op":"remove","path":"/symbols/Track/track/forms"}])",
     "symbol 'Track': track.forms: missing"},
    {"track stop past the end", R"([{"op":"replace","path":"/symbols/Track/track/stops","value":[11]}])",
     "symbol 'Track': track.stops[0]: frame 11 is past the last frame 10"},
    {"track flag as text", R"([{"op":"replace","path":"/symbols/Track/track/frame1StopsAllSound","value":"yes"}])",
     "symbol 'Track': track.frame1StopsAllSound: must be true or false"},
    {"shape type unknown", R"([{"op":"replace","path":"/symbols/Box/shapes/0/type","value":"circle"}])",
     "book.json: symbol 'Box': shapes[0].type: unknown shape type 'circle'"},
    {"polygon with an odd count", R"([{"op":"replace","path":"/symbols/Box/shapes/1/points","value":[0,0,10,0,5]}])",
     "symbol 'Box': shapes[1].points: 5 numbers; points come in x, y pairs"},
    {"line with an odd count",
     R"([{"op":"replace","path":"/symbols/Box/shapes/1","value":{"type":"line","points":[1]}}])",
     "symbol 'Box': shapes[1].points: 1 numbers; points come in x, y pairs"},
    {"point as text", R"([{"op":"replace","path":"/symbols/Box/shapes/1/points/3","value":"0"}])",
     "symbol 'Box': shapes[1].points[3]: must be a number, got a string"},
    {"colour of five digits", R"([{"op":"replace","path":"/symbols/Box/shapes/0/fill","value":"#12345"}])",
     "symbol 'Box': shapes[0].fill: '#12345' is not a colour (#RRGGBB or #AARRGGBB)"},
    {"colour by name", R"([{"op":"replace","path":"/symbols/Box/shapes/0/stroke","value":"red"}])",
     "symbol 'Box': shapes[0].stroke: 'red' is not a colour"},
    {"colour not hex", R"([{"op":"replace","path":"/symbols/Box/shapes/0/fill","value":"#GG0000"}])",
     "symbol 'Box': shapes[0].fill: '#GG0000' is not a colour"},
    {"colour as a number", R"([{"op":"replace","path":"/symbols/Box/shapes/0/fill","value":3368601}])",
     "symbol 'Box': shapes[0].fill: must be a string, got the number 3368601"},
    {"stroke width negative", R"([{"op":"replace","path":"/symbols/Box/shapes/0/strokeWidth","value":-1}])",
     "symbol 'Box': shapes[0].strokeWidth: must be 0 or more, got -1"},
    {"shapes an object", R"([{"op":"replace","path":"/symbols/Box/shapes","value":{}}])",
     "symbol 'Box': shapes: must be an array, got an object"},
    {"text font unknown", R"([{"op":"replace","path":"/symbols/Title/text/font","value":"hindi"}])",
     "book.json: symbol 'Title': text.font: 'hindi' is not a key of fonts"},
    {"default font missing", R"([{"op":"remove","path":"/fonts/latin"}])",
     "book.json: symbol 'Plain': text.font: 'latin' is not a key of fonts"},
    {"text size 0", R"([{"op":"replace","path":"/symbols/Title/text/size","value":0}])",
     "symbol 'Title': text.size: must be above 0, got 0"},
    {"text direction unknown", R"([{"op":"replace","path":"/symbols/Title/text/direction","value":"up"}])",
     "symbol 'Title': text.direction: unknown direction 'up'"},
    {"text align unknown", R"([{"op":"replace","path":"/symbols/Title/text/align","value":"justify"}])",
     "symbol 'Title': text.align: unknown alignment 'justify'"},
    {"text valign unknown", R"([{"op":"add","path":"/symbols/Title/text/valign","value":"bottom"}])",
     "symbol 'Title': text.valign: unknown vertical alignment 'bottom'"},
    {"text max chars negative", R"([{"op":"replace","path":"/symbols/Title/text/maxChars","value":-1}])",
     "symbol 'Title': text.maxChars: must be 0 or more, got -1"},
    {"text content a number", R"([{"op":"replace","path":"/symbols/Title/text/text","value":5}])",
     "symbol 'Title': text.text: must be a string, got the number 5"},
    {"text a string", R"([{"op":"replace","path":"/symbols/Title/text","value":"hello"}])",
     "symbol 'Title': text: must be an object, got a string"},
    {"image key unknown", R"([{"op":"replace","path":"/symbols/Icon/image","value":"logo"}])",
     "book.json: symbol 'Icon': image: 'logo' is not a key of images"},
    {"image key missing", R"([{"op":"remove","path":"/symbols/Icon/image"}])",
     "book.json: symbol 'Icon': image: missing"},
    {"sound without file", R"([{"op":"remove","path":"/sounds/head/file"}])", "book.json: sound 'head': file: missing"},
    {"sound with empty file", R"([{"op":"replace","path":"/sounds/head/file","value":""}])",
     "book.json: sound 'head': file: must not be empty"},
    {"sound duration negative", R"([{"op":"replace","path":"/sounds/head/duration","value":-1}])",
     "book.json: sound 'head': duration: must be 0 or more, got -1"},
    {"sound duration as text", R"([{"op":"replace","path":"/sounds/head/duration","value":"2"}])",
     "book.json: sound 'head': duration: must be a number, got a string"},
    {"sound duration missing", R"([{"op":"remove","path":"/sounds/head/duration"}])",
     "book.json: sound 'head': duration: missing"},
    {"sounds a list", R"([{"op":"replace","path":"/sounds","value":[]}])",
     "book.json: sounds: must be an object, got an array"},
    {"image width 0", R"([{"op":"replace","path":"/images/icon/width","value":0}])",
     "book.json: image 'icon': width: must be above 0, got 0"},
    {"image height missing", R"([{"op":"remove","path":"/images/icon/height"}])",
     "book.json: image 'icon': height: missing"},
    {"image file a number", R"([{"op":"replace","path":"/images/icon/file","value":1}])",
     "book.json: image 'icon': file: must be a string, got the number 1"},
    {"font file a number", R"([{"op":"replace","path":"/fonts/latin","value":3}])",
     "book.json: fonts.latin: must be a string, got the number 3"},
    {"cycle: a clip in itself", R"([{"op":"add","path":"/symbols/Pager/children/-","value":{"symbol":"Pager"}}])",
     "book.json: symbol 'Pager': children[5].symbol: placing 'Pager' makes a cycle Pager -> Pager"},
    {"cycle: through two clips", R"([{"op":"add","path":"/symbols/Track/children","value":[{"symbol":"Main"}]}])",
     "book.json: symbol 'Track': children[0].symbol: placing 'Main' makes a cycle Main -> Pager -> Track -> Main"},
    {"cycle: through a button",
     R"([{"op":"add","path":"/symbols/Btn/children/-","value":{"symbol":"Pager","from":1,"to":1}}])",
     "makes a cycle Btn -> Pager -> Btn"},
};

TEST(PackLoader, RefusesEachBadBookNamingTheField) {
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.name);
        // Every case patches a fresh copy, so none sees the damage done by another. A "replace" or
        // "remove" whose path is not in the book throws a JSON exception that nothing here
        // catches, so renaming something in kBase shows up at once instead of leaving a case that
        // tests nothing.
        json book = base().patch(json::parse(c.patch));
        std::string msg = refusal(book);
        // Some expected messages in the table leave out the "book.json: " prefix to stay short, so
        // it is checked separately for all of them. It also rules out "(accepted)".
        EXPECT_THAT(msg, StartsWith("book.json: "));
        EXPECT_THAT(msg, HasSubstr(c.message));
    }
}

TEST(PackLoader, AcceptsEditsAtTheEdgesOfWhatIsAllowed) {
    // These sit on the allowed side of limits that kBadCases crosses: a stage 16384 wide passes
    // where 16385 is refused, and track ends of 2 and 10 pass where 1 and 11 are refused. When a
    // limit in the loader moves, both lists need the change.
    const char* const good[] = {
        R"([{"op":"add","path":"/symbols/Pager/children/0/from","value":4}])",      // from == to
        R"([{"op":"replace","path":"/symbols/Track/track/ends","value":[2,10]}])",  // first and last frame allowed
        R"([{"op":"replace","path":"/symbols/Track/track/ends","value":[]}])",      // a track with no ends
        R"([{"op":"replace","path":"/sounds/head/duration","value":0}])",
        R"([{"op":"replace","path":"/sounds/head/duration","value":3600}])",
        R"([{"op":"replace","path":"/frameRate","value":120}])",
        R"([{"op":"replace","path":"/frameRate","value":1}])",
        R"([{"op":"replace","path":"/stage/width","value":16384}])",
        R"([{"op":"replace","path":"/symbols/Indi/frames","value":100000}])",
        R"([{"op":"replace","path":"/symbols/Pager/children/1/x","value":-1000000}])",
        R"([{"op":"replace","path":"/symbols/Pager/children/1/scaleX","value":-1000}])",
        R"([{"op":"replace","path":"/symbols/Pager/children/1/alpha","value":0}])",
        R"([{"op":"replace","path":"/fonts/latin","value":"/usr/share/fonts/x.ttf"}])",  // absolute, not checked here
        R"([{"op":"add","path":"/symbols/Icon/props","value":[1,"two",null]}])",         // props are free JSON
        R"([{"op":"add","path":"/symbols/Box/shapes/0/future","value":{"any":"thing"}}])",  // unknown fields pass
    };
    for (const char* patch : good) {
        SCOPED_TRACE(patch);
        // Comparing the message, and not a yes or no, makes a failure print the loader's reason
        // for the refusal.
        EXPECT_EQ(refusal(base().patch(json::parse(patch))), "(accepted)");
    }
}

// parseColor returns an optional, so a colour whose value is small or fully transparent stays
// distinct from text that is no colour at all.
TEST(PackLoader, ParsesColours) {
    EXPECT_EQ(rt::parseColor("#000000"), 0xFF000000u);
    EXPECT_EQ(rt::parseColor("#aBcDeF"), 0xFFABCDEFu);
    // Eight digits start with the alpha, so this is white with alpha 0. It is a valid result and
    // must not be taken for a failure.
    EXPECT_EQ(rt::parseColor("#00ffffff"), 0x00FFFFFFu);
    EXPECT_EQ(rt::parseColor("#12345678"), 0x12345678u);
    // Each entry breaks one thing: the missing '#', a digit count other than 6 or 8, or a
    // character that is not hex. "# 12345" has the right length and only its blank is wrong, which
    // number parsers that skip leading blanks would let through.
    for (const char* bad : {"", "#", "000000", "#0000000", "#00000g", "#1234", "# 12345", "#123456789"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(rt::parseColor(bad).has_value());
    }
}

// Faults that only the text shows: broken JSON and keys given twice (a parsed
// object keeps only one of them).
TEST(PackLoader, RefusesBrokenTextAndKeysGivenTwice) {
    // LABELS and CHILD are markers that make() replaces with JSON. The text is not valid JSON
    // until both are gone. The first child and its motion are there so that the book has nested
    // arrays before the spliced part.
    const std::string book = R"({"format": 1, "root": "M", "symbols": {
        "S": {"kind": "clip"},
        "M": {"kind": "clip", "frames": 2, "labels": LABELS,
              "children": [{"symbol": "S", "motion": [[1, 0, 0]]}, CHILD]}}})";
    auto make = [&](const std::string& labels, const std::string& child) {
        std::string t = book;
        // The numbers 6 and 5 are the lengths of the markers. The search is case-sensitive, so
        // "CHILD" does not match the key "children", and the labels put in first must not contain
        // that word in capitals.
        t.replace(t.find("LABELS"), 6, labels);
        t.replace(t.find("CHILD"), 5, child);
        return t;
    };
    EXPECT_EQ(refusalOfText(make(R"({"a": 1, "b": 2})", R"({"symbol": "S"})")), "(accepted)");
    std::string many = "{";  // large objects are checked another way than small ones
    // Leaves the object open with a comma after L39, so each use has to add one more label and the
    // closing brace. "L40" makes 41 different labels, while "L39" or "L3" repeats the last or an
    // early one.
    for (int i = 0; i < 40; ++i) many += "\"L" + std::to_string(i) + "\": 1, ";
    EXPECT_EQ(refusalOfText(make(many + "\"L40\": 2}", R"({"symbol": "S"})")), "(accepted)");

    // The repeated keys sit at different depths, even inside props, whose contents are otherwise
    // free. The child that contains "frames" closes its own object and the children array, gives
    // the clip a second "frames", then opens an array "x" for the rest of the template to close.
    // The book with a doubled "file" has no root either, which shows that repeated keys are
    // reported before missing fields.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {make(R"({"a": 1, "a": 2})", R"({"symbol": "S"})"), "book.json: symbol 'M': labels: label 'a' is given twice"},
        {make(many + "\"L39\": 2}", R"({"symbol": "S"})"), "book.json: symbol 'M': labels: label 'L39' is given twice"},
        {make(many + "\"L3\": 2}", R"({"symbol": "S"})"), "book.json: symbol 'M': labels: label 'L3' is given twice"},
        {make(R"({"a": 1})", R"({"symbol": "S", "x": 1, "x": 2})"),
         "book.json: symbol 'M': children[1]: key 'x' is given twice"},
        {make(R"({"a": 1})", R"({"symbol": "S"}], "frames": 3, "x": [)"),
         "book.json: symbol 'M': key 'frames' is given twice"},
        {R"({"format": 1, "root": "M", "symbols": {"M": {"kind": "clip"}, "M": {"kind": "clip"}}})",
         "book.json: symbols: symbol 'M' is given twice"},
        {R"({"format": 1, "format": 1, "root": "M", "symbols": {"M": {"kind": "clip"}}})",
         "book.json: key 'format' is given twice"},
        {R"({"format": 1, "sounds": {"s": {"file": "a", "file": "b"}}})",
         "book.json: sound 's': key 'file' is given twice"},
        {R"({"format": 1, "root": "M", "symbols": {"M": {"kind": "clip", "props": {"a": [{}, {"k": 1, "k": 2}]}}}})",
         "book.json: symbol 'M': props.a[1]: key 'k' is given twice"},
        {R"({"format": 1, "root": "M",)", "book.json: not valid JSON: parse error at line 1, column "},
        {"", "book.json: not valid JSON: "},
        {R"({"format": 1, "root": "M", "symbols": {"M": {"kind": "clip", "frames": 1e400}}})",
         "book.json: not valid JSON: number overflow parsing '1e400'"},
        {"{\"format\": 1, \"root\": \"\xff\"}", "book.json: not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Only part of the message is compared, because the JSON library adds its own wording and
        // position after "not valid JSON: ".
        EXPECT_THAT(refusalOfText(c.text), HasSubstr(c.message));
    }
}

TEST(PackLoader, LoadsAPackFolderAndChecksItsFiles) {
    // Declared at the top of the test so that it outlives every pack folder below: their books all
    // point to the font inside it.
    TempDir outside;  // a font given by absolute path, as system fonts are
    outside.write("sys/arabic.ttf");
    std::string book = kBase;
    // 16 is the length of "fonts/arabic.ttf". The absolute path is used as it stands and not
    // looked for below the pack folder, so the list of files below leaves this font out.
    book.replace(book.find("fonts/arabic.ttf"), 16, (outside.path() / "sys/arabic.ttf").string());

    const char* const files[] = {"fonts/latin.ttf", "audio/head.ogg", "images/icon.png"};
    {
        TempDir dir;
        dir.write("book.json", book);
        // Fonts and images may be empty files here, since loading looks at whether they exist and
        // how large they are but not at their contents. A sound must start like a real one, so it
        // gets the Vorbis header.
        for (const char* f : files) dir.write(f, f == std::string("audio/head.ogg") ? kVorbisHead : "");
        rt::Pack p = rt::loadPack(dir.path().string());
        EXPECT_EQ(p.dir, dir.path().string());
        EXPECT_EQ(p.symbols.size(), 9u);
        EXPECT_EQ(p.symbol("Pager")->frameLabels.at(2), "zeta");  // the order of the text
    }

    // skip is the one file left out of an otherwise complete folder, so the refusal can only be
    // about that file.
    struct Missing {
        const char* skip;
        const char* message;
    } cases[] = {
        {"fonts/latin.ttf", "book.json: fonts.latin: 'fonts/latin.ttf' not found (looked for "},
        {"audio/head.ogg", "book.json: sound 'head': file: 'audio/head.ogg' not found"},
        {"images/icon.png", "book.json: image 'icon': file: 'images/icon.png' not found"},
    };
    for (const Missing& m : cases) {
        SCOPED_TRACE(m.skip);
        TempDir dir;
        dir.write("book.json", book);
        for (const char* f : files)
            if (std::string(f) != m.skip) dir.write(f, f == std::string("audio/head.ogg") ? kVorbisHead : "");
        try {
            rt::loadPack(dir.path().string());
            // Reached only when loadPack does not throw. ADD_FAILURE records the failure and goes
            // on, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const rt::PackError& e) {
            EXPECT_THAT(e.what(), HasSubstr(m.message));
            // Besides the path as the book writes it, the message gives the full path that was
            // tried, which tells the reader which folder the loader looked in.
            EXPECT_THAT(e.what(), HasSubstr((dir.path() / m.skip).string()));
        }
    }
}

// A sound whose file will not decode would leave its page silent: the pack
// is refused at load, naming the sound and the file, whatever the file's name
// says it holds.
TEST(PackLoader, RefusesASoundFileThatIsNoSound) {
    // The fixed seed makes the noise the same on every run, because the standard defines the
    // output of mt19937 exactly. With a random seed a run might by chance produce bytes that look
    // like a sound.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& ch : noise) ch = char(random());
    const std::string data = chunk("data", std::string(8, '\0'));
    // bytes is a std::string because the headers contain zeros, at which a C string would end.
    // Cutting the WAV to 30 bytes leaves its 12-byte header, the 8-byte chunk header and 10 of the
    // 16 format bytes. The long chunk puts the format at offset 3022, so reading only the first
    // few hundred bytes would miss it. "\x7f" and "FLAC" are separate literals because F is a hex
    // digit and would be read as part of the escape.
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"Ogg Vorbis", kVorbisHead, true},
        {"Ogg Opus", oggPage("OpusHead" + std::string(11, '\x01')), true},
        {"WAV", wave(kFmt + data), true},
        {"WAV with a long chunk before its format", wave(chunk("LIST", std::string(3001, 'x')) + kFmt + data), true},
        {"random bytes", noise, false},
        {"empty", "", false},
        {"WAV without a format chunk", wave(data), false},
        {"WAV cut inside its format chunk", wave(kFmt).substr(0, 30), false},
        {"Ogg holding FLAC",
         oggPage("\x7f"
                 "FLAC" +
                 std::string(20, '\x01')),
         false},
        {"Ogg page that does not begin a stream",
         [] {
             std::string p = kVorbisHead;
             // Offset 5 is the flags byte that oggPage sets to 2. Clearing it leaves the same
             // Vorbis packet in a page that no longer starts a stream.
             p[5] = 0;
             return p;
         }(),
         false},
        {"a tag alone", "OggS", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("book.json", kBase);
        // The other files are present so that a refusal can only come from the sound.
        for (const char* f : {"fonts/latin.ttf", "fonts/arabic.ttf", "images/icon.png"}) dir.write(f);
        // All contents go under the same .ogg name, the WAV ones too, because the loader has to
        // judge by the bytes and not by the extension.
        dir.write("audio/head.ogg", c.bytes);
        try {
            rt::loadPack(dir.path().string());
            // Runs only when the load succeeded, and the handler below only when it was refused,
            // so each case is checked against accepted exactly once.
            EXPECT_TRUE(c.accepted);
        } catch (const rt::PackError& e) {
            EXPECT_FALSE(c.accepted) << e.what();
            EXPECT_EQ(std::string(e.what()),
                      "book.json: sound 'head': file: 'audio/head.ogg' is not a WAV, Ogg Vorbis or Ogg Opus sound (" +
                          (dir.path() / "audio/head.ogg").string() + ")");
        }
    }
}

// A book large enough to be read by several threads at once: the fault
// reported is still the first in the order the loader states (keys given
// twice, then sounds, then symbols in the book's order).
TEST(PackLoader, ReportsTheFirstFaultOfALargeBook) {
    constexpr int kSymbols = 3000, kSounds = 300;
    // Zero padding gives all ids of one kind the same length, so "S0100" cannot be part of another
    // id and text order, number order and sorted order agree. The longest, "snd0299", needs 8 of
    // the 16 bytes with its terminator.
    auto id = [](const char* prefix, int i) {
        char b[16];
        std::snprintf(b, sizeof b, "%s%04d", prefix, i);
        return std::string(b);
    };
    // frames[i] is symbol i's frame count; extra[i] is text added to it.
    auto book = [&](const std::map<int, int>& frames, const std::map<int, std::string>& extra) {
        // Each symbol places the next one on its frame 1, so the book is a single chain 3000
        // placements deep from S0000 to S2999. The last symbol has no child, which keeps the chain
        // from becoming a cycle. Symbols have 2 frames unless the map says otherwise.
        std::string t = R"({"format": 1, "root": "S0000", "sounds": {)";
        for (int i = 0; i < kSounds; ++i)
            t += (i ? "," : "") +
                 ("\"" + id("snd", i) + "\": {\"file\": \"audio/" + id("snd", i) + ".wav\", \"duration\": 1}");
        t += R"(}, "symbols": {)";
        for (int i = 0; i < kSymbols; ++i) {
            auto f = frames.find(i);
            auto x = extra.find(i);
            t += (i ? "," : "") +
                 ("\"" + id("S", i) + "\": {\"kind\": \"clip\", \"frames\": " +
                  std::to_string(f == frames.end() ? 2 : f->second) + (x == extra.end() ? "" : x->second) +
                  (i + 1 < kSymbols ? ", \"children\": [{\"symbol\": \"" + id("S", i + 1) + "\", \"to\": 1}]" : "") +
                  "}");
        }
        return t + "}}";
    };
    // The unchanged book has to pass first. Otherwise the refusals below might come from the
    // generated text and not from the faults put into it.
    EXPECT_EQ(refusalOfText(book({}, {})), "(accepted)");

    // The faults are far apart so that a thread working on a later part could find its own first:
    // S2900 must not win over S1500. The repeated key in S2999 does win over the bad frame count
    // in S0100, because repeated keys are looked for in the whole book before any symbol is read.
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"two faulty symbols", book({{1500, 0}, {2900, 0}}, {}),
         "book.json: symbol 'S1500': frames: must be 1 or more, got 0"},
        {"one late faulty symbol", book({{2900, 0}}, {}),
         "book.json: symbol 'S2900': frames: must be 1 or more, got 0"},
        {"a key given twice after a faulty symbol", book({{100, 0}}, {{2999, ", \"kind\": \"clip\""}}),
         "book.json: symbol 'S2999': key 'kind' is given twice"},
        {"a symbol id given twice",
         [&] {
             std::string t = book({}, {});
             // The text searched for, with its colon and brace, occurs only where S2900 is
             // defined; where S2899 places it, the id is followed by a comma. The second S0100
             // therefore lands about 2800 symbols after the first.
             return t.insert(
                 t.find("\"S2900\": {"),
                 "\"S0100\": {\"kind\": \"clip\", \"frames\": 3, \"children\": [{\"symbol\": \"S0101\"}]}, ");
         }(),
         "book.json: symbols: symbol 'S0100' is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole message is compared, so even a slightly different place in the report fails
        // the case.
        EXPECT_EQ(refusalOfText(c.text), c.message);
    }

    // The sound files are checked before any symbol.
    struct Files {
        const char* name;
        std::map<int, std::string> bad;  // sound index -> its bytes ("-" for no file)
        const char* message;
    } files[] = {
        {"two bad sounds",
         {{150, "noise"}, {250, "-"}},
         "book.json: sound 'snd0150': file: 'audio/snd0150.wav' is not a WAV"},
        {"a missing sound", {{250, "-"}}, "book.json: sound 'snd0250': file: 'audio/snd0250.wav' not found"},
    };
    for (const Files& f : files) {
        SCOPED_TRACE(f.name);
        TempDir dir;
        // S0001 gets 0 frames and would be refused by itself. If symbols were checked before the
        // sound files, the message would name S0001 and the case would fail.
        dir.write("book.json", book({{1, 0}}, {}));
        for (int i = 0; i < kSounds; ++i) {
            auto b = f.bad.find(i);
            // A WAV header with only a format chunk and no samples is enough to pass. Of the 300
            // sounds only those listed in bad differ: "-" writes no file, and other text becomes
            // the file's contents.
            if (b == f.bad.end()) dir.write("audio/" + id("snd", i) + ".wav", wave(kFmt));
            else if (b->second != "-") dir.write("audio/" + id("snd", i) + ".wav", b->second);
        }
        try {
            rt::loadPack(dir.path().string());
            ADD_FAILURE() << "accepted";
        } catch (const rt::PackError& e) {
            // Only the start is compared, as the message goes on with a path inside the temporary
            // folder.
            EXPECT_THAT(e.what(), StartsWith(f.message));
        }
    }
}

// Nesting is bounded before anything walks the tree, on every way in: the
// text (either parser) and a book parsed by the caller.
TEST(PackLoader, RefusesNestingDeeperThanTheLimit) {
    // The book, its symbols and the symbol are three levels above props.
    auto book = [](int propsDepth) {
        // Opens and closes the same number of arrays, so the text is valid JSON at any depth. With
        // the three levels around it, 509 arrays reach 512 and pass, while 510 reach 513 and are
        // refused.
        return R"({"format": 1, "root": "M", "symbols": {"M": {"kind": "clip", "props": )" +
               std::string(size_t(propsDepth), '[') + std::string(size_t(propsDepth), ']') + "}}}";
    };
    // The number is written out here while the cases below use kMaxDepth, so changing the constant
    // also means changing this text.
    const std::string tooDeep = "book.json: nested deeper than 512 arrays and objects";
    struct Case {
        int propsDepth;
        // The first two depths lie on either side of the limit. 200000 is deep enough that a walk
        // calling itself once per level could run out of stack, so the refusal must come before
        // any such walk.
        std::string message;
    } cases[] = {{rt::limits::kMaxDepth - 3, "(accepted)"}, {rt::limits::kMaxDepth - 2, tooDeep}, {200000, tooDeep}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.propsDepth);
        const std::string text = book(c.propsDepth);
        EXPECT_EQ(refusalOfText(text), c.message);
        // The caller has already built the deep tree when the loader first sees it, so parsePack
        // must check the depth itself and cannot leave that to the step that reads text.
        EXPECT_EQ(refusal(json::parse(text)), c.message);
        std::string ordered = "(accepted)";
        try {
            // ordered_json keeps the keys as written and is a type of its own. It goes straight to
            // parsePack because refusal() takes a json, and converting to that would test the same
            // path twice.
            rt::parsePack(nlohmann::ordered_json::parse(text), "/pack", false);
        } catch (const rt::PackError& e) {
            ordered = e.what();
        }
        EXPECT_EQ(ordered, c.message);
    }
}

// Every file of a pack is a regular file of a size the runtime can read;
// nothing in a file's place (a pipe, a device) makes the loader block or read
// without end.
TEST(PackLoader, RefusesPackFilesThatAreNotRegularOrTooLarge) {
    const char* const files[] = {"book.json", "fonts/latin.ttf", "fonts/arabic.ttf", "audio/head.ogg",
                                 "images/icon.png"};
    // One byte past the bound, the smallest size that has to be refused.
    const off_t tooLarge = off_t(rt::limits::kMaxFileBytes) + 1;
    struct Case {
        const char* file;
        const char* stands;  // "fifo", "zero" (a link to /dev/zero) or "large" (a sparse file past the bound)
        const char* message;
    } cases[] = {
        {"book.json", "fifo", "book.json: cannot be read ("},
        {"book.json", "large", "book.json: larger than 256 MiB ("},
        {"audio/head.ogg", "fifo", "book.json: sound 'head': file: 'audio/head.ogg' not found"},
        {"audio/head.ogg", "zero", "book.json: sound 'head': file: 'audio/head.ogg' not found"},
        {"audio/head.ogg", "large", "book.json: sound 'head': file: 'audio/head.ogg' is larger than 256 MiB ("},
        {"fonts/latin.ttf", "zero", "book.json: fonts.latin: 'fonts/latin.ttf' not found"},
        {"images/icon.png", "large", "book.json: image 'icon': file: 'images/icon.png' is larger than 256 MiB ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.stands);
        TempDir dir;
        for (const char* f : files) {
            // Puts every file in place except the one under test, whose name is left free for the
            // pipe, link or large file made below.
            const std::string content = f == std::string("book.json")        ? std::string(kBase)
                                        : f == std::string("audio/head.ogg") ? kVorbisHead
                                                                             : "";
            if (f != std::string(c.file)) dir.write(f, content);
        }
        const fs::path at = dir.path() / c.file;
        // A folder such as audio/ exists only if some file was written into it, and skipping its
        // sole file leaves it out. Neither mkfifo nor create_symlink makes parent folders.
        fs::create_directories(at.parent_path());
        if (c.stands == std::string("fifo")) {
            // Nothing ever writes to this pipe. Opening it for reading in the ordinary way would
            // wait for a writer forever, so a loader that does not look at the file type first
            // would hang the test.
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        }
        // Reading /dev/zero never comes to an end, so the loader must look at what the link leads
        // to and turn down a device before reading.
        if (c.stands == std::string("zero")) fs::create_symlink("/dev/zero", at);
        if (c.stands == std::string("large")) {
            // The book starts with its real text, so that case is about the size and not a missing
            // book. The sound is all zeros and yet is expected to be reported as too large, which
            // means its size is checked before its header.
            dir.write(c.file, c.file == std::string("book.json") ? kBase : "");
            // Making a file longer with truncate fills it with zeros, and on file systems with
            // sparse files it takes up almost no disk space.
            ASSERT_EQ(::truncate(at.c_str(), tooLarge), 0);
        }
        try {
            rt::loadPack(dir.path().string());
            ADD_FAILURE() << "accepted";
        } catch (const rt::PackError& e) {
            EXPECT_THAT(e.what(), StartsWith(c.message));
        }
    }
}

TEST(PackLoader, RefusesAFolderWithoutABook) {
    TempDir dir;
    // The order matters because both rounds share one folder: the first finds no book.json, then
    // the second puts a directory in its place. Both must give the same kind of refusal.
    for (bool asFolder : {false, true}) {
        SCOPED_TRACE(asFolder);
        if (asFolder) fs::create_directories(dir.path() / "book.json");
        try {
            rt::loadPack(dir.path().string());
            ADD_FAILURE() << "accepted";
        } catch (const rt::PackError& e) {
            EXPECT_THAT(e.what(), StartsWith("book.json: cannot be read"));
        }
    }
}

}  // namespace

namespace {

// The small book as a pack folder, with one more symbol whose id the text
// writes with escapes.
void writeBasePack(const TempDir& dir, std::string book = kBase) {
    book.replace(book.find(R"("Plain": {"kind": "text"},)"), 0, R"("Es\"c\u0061ped": {"kind": "text"}, )");
    dir.write("book.json", book);
    for (const char* f : {"fonts/latin.ttf", "fonts/arabic.ttf", "images/icon.png"}) dir.write(f);
    dir.write("audio/head.ogg", kVorbisHead);
}

}  // namespace

// An indexed pack reads its top-level fields at load and builds each symbol
// and sound when it is first asked for, just as the whole check builds it.
TEST(PackIndex, BuildsEachSymbolWhenFirstAskedForAsTheWholeCheckDoes) {
    TempDir dir;
    writeBasePack(dir);
    // Must come after the pack is written, because the index describes the text of book.json as it
    // is at this moment.
    rt::writePackIndex(dir.path().string());
    // Whole ignores the index that is now in the folder. This pack serves as the reference against
    // which the lazily built one is compared.
    const rt::Pack whole = rt::loadPack(dir.path().string(), rt::PackCheck::Whole);
    const rt::Pack lazy = rt::loadPack(dir.path().string(), rt::PackCheck::IndexWhenItMatches);
    // source is set only when the pack was loaded through its index. Without this check a silent
    // fall-back to the whole load would make the comparisons below meaningless.
    ASSERT_TRUE(lazy.source);
    EXPECT_FALSE(whole.source);
    EXPECT_EQ(lazy.symbols.size(), 1u) << "only the root is built at load";
    // symbolCount() gives the number of symbols in the book, built or not, while symbols.size()
    // gives only those built so far. Code that needs a total must use the former.
    EXPECT_EQ(lazy.symbolCount(), 10u);
    EXPECT_EQ(whole.symbolCount(), 10u);
    EXPECT_EQ(lazy.frameRate, whole.frameRate);
    EXPECT_EQ(lazy.stageWidth, whole.stageWidth);
    EXPECT_EQ(lazy.root, whole.root);
    EXPECT_EQ(lazy.fonts, whole.fonts);
    EXPECT_TRUE(lazy.sounds.empty()) << "sounds are read when first asked for";
    for (const auto& [key, def] : whole.sounds) {
        // sound() and symbol() work on a const Pack and still fill in entries on first use. The
        // pointer is checked with ASSERT because the next line reads through it.
        ASSERT_NE(lazy.sound(key), nullptr) << key;
        EXPECT_EQ(*lazy.sound(key), def) << key;
    }
    EXPECT_EQ(lazy.sound("nope"), nullptr);
    EXPECT_EQ(lazy.images, whole.images);
    // Goes through the whole pack's symbols, since the lazy one lists only its root until others
    // are asked for.
    for (const auto& [id, def] : whole.symbols) {
        SCOPED_TRACE(id);
        const rt::SymbolDef* built = lazy.symbol(id);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(*built, def);
        // Compares addresses, not contents: a second request has to return the object already
        // built and not a new equal one.
        EXPECT_EQ(lazy.symbol(id), built) << "built once";
    }
    // Finds the symbol by its decoded id, so the lookup cannot simply compare the raw bytes
    // between the quotes in the book.
    EXPECT_NE(lazy.symbol("Es\"caped"), nullptr);
    EXPECT_EQ(lazy.symbol("Nope"), nullptr);
    // Every symbol has now been asked for once. The failed lookup of "Nope" must not leave an
    // entry behind, or the count would be 11.
    EXPECT_EQ(lazy.symbols.size(), 10u);
}

// What changed after the index was written decides how the pack is loaded: a
// book that is no longer the indexed text is checked whole, so a fault put in
// later is refused at load as ever; the font and image files are checked
// either way; sound files are read when played.
TEST(PackIndex, APackChangedAfterIndexingIsCheckedWholeOrRefused) {
    // change runs between writing the index and loading the pack. "whole" means that the load
    // succeeded without using the index, so a damaged or outdated index is by itself no reason to
    // refuse a pack.
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> change;
        const char* outcome;  // "indexed", "whole", or the start of the refusal
    } cases[] = {
        {"nothing", [](const TempDir&) {}, "indexed"},
        {"a sound file removed", [](const TempDir& d) { fs::remove(d.path() / "audio/head.ogg"); }, "indexed"},
        {"a font file removed", [](const TempDir& d) { fs::remove(d.path() / "fonts/latin.ttf"); },
         "book.json: fonts.latin: 'fonts/latin.ttf' not found"},
        {"the book edited to a fault",
         [](const TempDir& d) {
             std::string book = kBase;
             // Old and new text are both 15 characters long, so the size of the book stays the
             // same and only its contents show that the index no longer belongs to it.
             book.replace(book.find(R"("ends": [5, 10])"), 15, R"("ends": [5, 11])");
             writeBasePack(d, book);
         },
         "book.json: symbol 'Track': track.ends[1]: frame 11 is past the last frame 10"},
        {"the book edited, still sound",
         [](const TempDir& d) {
             std::string book = kBase;
             // Changes only the value of a field the loader ignores, again keeping the length. The
             // book is still valid, but it is no longer the indexed text, so the index may not be
             // used.
             book.replace(book.find("extra fields are allowed"), 5, "EXTRA");
             writeBasePack(d, book);
         },
         "whole"},
        {"the index cut short",
         [](const TempDir& d) { fs::resize_file(d.path() / "book.index", fs::file_size(d.path() / "book.index") / 2); },
         "whole"},
        {"a byte of the index changed",
         [](const TempDir& d) {
             // Opening for both input and output keeps the existing contents; output alone would
             // empty the file and test something else.
             std::fstream f(d.path() / "book.index", std::ios::in | std::ios::out | std::ios::binary);
             // Moves to the third byte from the end, so put() overwrites one byte in the entries
             // and the length stays the same.
             f.seekp(-3, std::ios::end);
             f.put('#');
         },
         "whole"},
        {"the index's digests right, its entries pointing past the book",
         [](const TempDir& d) {
             std::ifstream in(d.path() / "book.index", std::ios::binary);
             std::string index((std::istreambuf_iterator<char>(in)), {});
             // Offset 12 holds the low byte of the number of symbols, which is enough for the 10
             // here. The cast to an unsigned byte keeps a value above 127 from turning into a huge
             // size. The entries start after the 80-byte header.
             const size_t symbols = size_t(std::uint8_t(index[12])), header = 80;
             // Entries are 16 bytes long and the field at offset 8 of each is overwritten: bytes
             // 88 to 91 for the first entry, 104 to 107 for the second. The layout is repeated
             // here by hand, so this case has to follow any change to the index format.
             for (size_t i = 0; i < symbols; ++i) index.replace(header + 16 * i + 8, 4, "\xF0\xFF\xFF\xFF");
             // The digest covers everything after the header and is stored lowest byte first at
             // offsets 48 to 55. It has to be computed after the entries are changed: with the old
             // one the index would be rejected as damaged and the pack checked whole, and the bad
             // entries would never be used.
             const std::uint64_t digest = XXH3_64bits(index.data() + header, index.size() - header);
             for (int b = 0; b < 8; ++b) index[48 + size_t(b)] = char(digest >> (8 * b));
             std::ofstream(d.path() / "book.index", std::ios::binary) << index;
         },
         "book.json: root: unknown symbol 'Main'"},
        {"the index is a folder",
         [](const TempDir& d) {
             // The file must go first, as a directory cannot be created under a name that is
             // taken.
             fs::remove(d.path() / "book.index");
             fs::create_directory(d.path() / "book.index");
         },
         "whole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBasePack(dir);
        rt::writePackIndex(dir.path().string());
        c.change(dir);
        std::string outcome;
        try {
            // Both kinds of success become a word and a refusal becomes its message, so a single
            // comparison covers all three outcomes.
            outcome = rt::loadPack(dir.path().string(), rt::PackCheck::IndexWhenItMatches).source ? "indexed" : "whole";
        } catch (const rt::PackError& e) {
            outcome = e.what();
        }
        EXPECT_THAT(outcome, StartsWith(c.outcome));
    }
}

// The book stays open for the symbols not built yet: cut short under a
// running program, it gives a refusal at the next read, never a fault.
TEST(PackIndex, ABookCutShortAfterLoadIsRefusedAtTheNextRead) {
    TempDir dir;
    writeBasePack(dir);
    rt::writePackIndex(dir.path().string());
    const rt::Pack lazy = rt::loadPack(dir.path().string(), rt::PackCheck::IndexWhenItMatches);
    // Building "Pager" does not build "Track", although "Pager" places it. The second half of the
    // test relies on "Track" still being unread.
    ASSERT_NE(lazy.symbol("Pager"), nullptr);
    // Leaves 10 bytes of the book, so the text of every symbol is gone while the pack still holds
    // its index.
    fs::resize_file(dir.path() / "book.json", 10);
    EXPECT_NE(lazy.symbol("Pager"), nullptr) << "built before";
    try {
        // The first request for "Track" has to read the book again, and it is this call, not
        // loadPack, that throws. Callers of symbol() on an indexed pack therefore have to expect a
        // PackError long after loading.
        lazy.symbol("Track");
        ADD_FAILURE() << "read";
    } catch (const rt::PackError& e) {
        EXPECT_STREQ(e.what(), "book.json: symbol 'Track': cannot be read");
    }
}

// The index is written only for a pack that passes the whole check.
TEST(PackIndex, IsNotWrittenForABadPack) {
    TempDir dir;
    std::string book = kBase;
    // 15 is the length of the text "frameRate": 30 with its quotes. The new value is valid JSON,
    // so the refusal comes from the range check and not from the parser.
    book.replace(book.find(R"("frameRate": 30)"), 15, R"("frameRate": 1e300)");
    writeBasePack(dir, book);
    try {
        rt::writePackIndex(dir.path().string());
        ADD_FAILURE() << "indexed";
    } catch (const rt::PackError& e) {
        EXPECT_THAT(e.what(), HasSubstr("frameRate: must be from 1 to 120"));
    }
    // A refused pack must leave no index file behind, not even a partial one, that a later load
    // could find.
    EXPECT_FALSE(fs::exists(dir.path() / "book.index"));
}

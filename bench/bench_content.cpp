// Loading a content pack: a generated book of 100 symbols of every kind, with
// nested children, timeline audio and track records, written to a temporary
// folder with sound files (a WAV header each), and empty image and font files,
// beside it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>
#include <algorithm>
#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "content/PackLoader.h"

#include "GrownBook.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// The leading 1 in kSymbols is the Root clip: 1 + 29 + 20 + 20 + 15 + 10 + 5 = 100. The assertion
// stops the build when one count changes without another making up for it.
constexpr int kPages = 29, kTracks = 20, kShapes = 20, kTexts = 15, kImages = 10, kButtons = 5;
constexpr int kSymbols = 1 + kPages + kTracks + kShapes + kTexts + kImages + kButtons;
static_assert(kSymbols == 100);
// As many sounds as tracks, so each track plays a sound of its own.
constexpr int kSounds = 20;

std::string id(const char* prefix, int i) { return prefix + std::to_string(i); }

// Builds the book from the leaves up: shapes, texts and images, then buttons, tracks, pages and
// the root. A symbol refers only to symbols written before it, so the nesting has no cycles.
ordered_json makeBook() {
    ordered_json b;
    b["format"] = 1;
    b["frameRate"] = 24;
    b["stage"] = {{"width", 750}, {"height", 1334}};
    b["root"] = "Root";
    b["fonts"] = {{"latin", "fonts/latin.ttf"}, {"arabic", "fonts/arabic.ttf"}};
    for (int i = 0; i < kSounds; ++i)
        b["sounds"][id("snd", i)] = {{"file", "audio/" + id("snd", i) + ".ogg"}, {"duration", 1.5 + i}};
    for (int i = 0; i < kImages; ++i)
        b["images"][id("img", i)] = {{"file", "images/" + id("img", i) + ".png"}, {"width", 64}, {"height", 48}};

    ordered_json& s = b["symbols"];
    for (int i = 0; i < kShapes; ++i) {
        ordered_json items = ordered_json::array();
        items.push_back({{"type", "rect"},
                         {"x", i},
                         {"y", 2},
                         {"w", 100},
                         {"h", 40},
                         {"radius", 6},
                         {"fill", "#336699"},
                         {"stroke", "#80000000"},
                         {"strokeWidth", 2}});
        items.push_back({{"type", "polygon"}, {"points", {0, 0, 40, 0, 20, 30, 5, 25}}, {"fill", "#FFCC00"}});
        items.push_back({{"type", "ellipse"}, {"x", 10}, {"y", 10}, {"w", 20}, {"h", 20}, {"fill", "#ff000000"}});
        s[id("shape", i)] = {{"kind", "shape"}, {"shapes", items}};
    }
    for (int i = 0; i < kTexts; ++i)
        s[id("text", i)] = {{"kind", "text"},
                            {"text",
                             {{"text", "بِسْمِ اللّٰهِ " + std::to_string(i)},
                              {"font", "arabic"},
                              {"size", 36},
                              {"color", "#222222"},
                              {"direction", "rtl"},
                              {"align", "center"},
                              {"width", 600}}}};
    for (int i = 0; i < kImages; ++i) s[id("image", i)] = {{"kind", "image"}, {"image", id("img", i)}};
    // Button i reuses shape i and text i, so kButtons must not exceed kShapes or kTexts.
    for (int i = 0; i < kButtons; ++i)
        s[id("button", i)] = {{"kind", "button"},
                              {"children", {{{"symbol", id("shape", i)}}, {{"symbol", id("text", i)}, {"y", 10}}}}};
    for (int i = 0; i < kTracks; ++i) {
        // One leading frame, then 8 segments of 12 frames: 97 in all. Segment k starts at (k - 1)
        // * 12 + 2 and ends at k * 12 + 1, so _1 covers frames 2 to 13 and _8 covers 86 to 97, the
        // last frame.
        const int segments = 8, frames = segments * 12 + 1;
        ordered_json labels, ends = ordered_json::array();
        for (int k = 1; k <= segments; ++k) {
            labels["_" + std::to_string(k)] = (k - 1) * 12 + 2;
            ends.push_back(k * 12 + 1);
        }
        ordered_json audio = ordered_json::array();
        audio.push_back({{"sound", id("snd", i % kSounds)}, {"from", 2}, {"to", frames}});
        // Even tracks are recitations with stopAll, odd ones indicators with plain, so both kinds
        // and both forms get loaded. Only track 0 sets frame1StopsAllSound.
        s[id("track", i)] = {{"kind", "clip"},
                             {"frames", frames},
                             {"labels", labels},
                             {"audio", audio},
                             {"track",
                              {{"kind", i % 2 ? "indicator" : "recitation"},
                               {"ends", ends},
                               {"forms", i % 2 ? "plain" : "stopAll"},
                               {"frame1StopsAllSound", i == 0}}}};
    }
    for (int i = 0; i < kPages; ++i) {
        ordered_json children = ordered_json::array();
        children.push_back({{"symbol", id("shape", i % kShapes)}, {"name", "bg"}});
        // Six placements over five buttons: page 0 takes buttons 0, 1, 2, 3, 4 and 0 again. The
        // names btn1 to btn6 stay distinct although a symbol repeats.
        for (int k = 0; k < 6; ++k)
            children.push_back({{"symbol", id("button", (i + k) % kButtons)},
                                {"name", id("btn", k + 1)},
                                {"x", 100 + 50 * k},
                                {"y", 200}});
        children.push_back({{"symbol", id("text", i % kTexts)}, {"name", "title"}, {"from", 1}, {"to", 10}});
        // The first numbers of the motion entries, 5 to 20, match the placement's from and to.
        children.push_back({{"symbol", id("image", i % kImages)},
                            {"from", 5},
                            {"to", 20},
                            {"motion", {{5, 0, 0}, {12, 80, 0}, {20, 80, 120}}}});
        children.push_back({{"symbol", id("track", i % kTracks)}, {"name", "mcSound1"}});
        // Each page after the first holds the one before it, hidden and at half scale, so page 28
        // nests through all the others down to page 0. This is the deepest nesting in the book.
        if (i > 0)
            children.push_back({{"symbol", id("page", i - 1)}, {"scaleX", 0.5}, {"scaleY", 0.5}, {"visible", false}});
        // Every third page from page 0 names the class LessonPage, and scroll is true on even
        // pages, so the pages are not all alike.
        s[id("page", i)] = {{"kind", "clip"},       {"class", i % 3 ? "" : "LessonPage"},
                            {"frames", 20},         {"labels", {{"start", 1}, {"end", 20}}},
                            {"children", children}, {"props", {{"scroll", i % 2 == 0}}}};
    }
    ordered_json rootChildren = ordered_json::array(), rootLabels;
    for (int i = 0; i < kPages; ++i) {
        // Page i sits on root frame i + 1 alone, so each of the 29 frames shows one page, and
        // label _1 is frame 1.
        rootChildren.push_back({{"symbol", id("page", i)}, {"name", "clip"}, {"from", i + 1}, {"to", i + 1}});
        rootLabels["_" + std::to_string(i + 1)] = i + 1;
    }
    s["Root"] = {{"kind", "clip"}, {"frames", kPages}, {"labels", rootLabels}, {"children", rootChildren}};
    return b;
}

// A RIFF WAVE header with its format chunk (mono, 22050 Hz, 16 bits) and an
// empty data chunk: what the loader reads of a sound.
const std::string kWaveHead(
    "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\0\0\0\0", 44);

// The pack folder, written once and removed when the program ends.
struct PackFolder {
    fs::path dir;
    size_t bookBytes = 0;
    // The exact text of book.json, kept so that parsing can be timed without reading the file.
    std::string text;

    // dir must be set before the first write, which resolves paths against it. The random suffix
    // keeps runs at the same time out of each other's folders.
    PackFolder() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tiravel-bench-pack-" + std::to_string(rd()));
        fs::create_directories(dir);
        ordered_json book = makeBook();
        // Indented by one space per level, so the byte counts include that white space.
        text = book.dump(1);
        bookBytes = text.size();
        write("book.json", text);
        // The paths come from the book itself, so each file it names exists whatever the counts
        // above are.
        for (auto& [key, file] : book["fonts"].items()) write(file.get<std::string>(), "");
        for (auto& [key, snd] : book["sounds"].items()) write(snd["file"].get<std::string>(), kWaveHead);
        for (auto& [key, img] : book["images"].items()) write(img["file"].get<std::string>(), "");
    }
    ~PackFolder() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Makes the parent folders first, since a stream does not. Binary mode keeps the file byte for
    // byte the content, so book.json is bookBytes long.
    void write(const std::string& rel, const std::string& content) const {
        fs::path p = dir / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
};

// Built on the first call, so a run that selects neither benchmark using it writes no folder. Call
// it before the timing loop, or the writing is timed too.
const PackFolder& folder() {
    static PackFolder f;
    return f;
}

// The whole load: read book.json, parse, check everything, check the files.
void BM_LoadPack(benchmark::State& state) {
    const PackFolder& f = folder();
    const std::string dir = f.dir.string();
    for (auto _ : state) {
        rt::Pack p = rt::loadPack(dir);
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bookBytes));
    // One more load after the timed loop, only to count the symbols.
    state.counters["symbols"] = double(rt::loadPack(dir).symbolCount());
    state.counters["book_bytes"] = double(f.bookBytes);
}
// The loader checks the sound files and reads a large book on threads of its
// own: wall time is what counts.
BENCHMARK(BM_LoadPack)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same book from text already in memory, without the file checks: the
// share of the load that is parsing and checking.
void BM_ParsePackText(benchmark::State& state) {
    const PackFolder& f = folder();
    for (auto _ : state) {
        rt::Pack p = rt::parsePackText(f.text, f.dir.string(), false);
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bookBytes));
}
// Without UseRealTime this one is measured by the CPU time of the benchmark's thread, unlike
// BM_LoadPack.
BENCHMARK(BM_ParsePackText)->Unit(benchmark::kMicrosecond);

#ifdef TIRAVEL_BINARY_DIR
// The built book grown by copies (1, 2, 4): loadPack of the indexed pack (its
// top-level fields, and the root symbol) beside the whole check of the same
// pack, in one benchmark so that both meet the same machine.
void BM_LoadGrownPack(benchmark::State& state) {
    const fs::path built = fs::path(TIRAVEL_BINARY_DIR) / "pack";
    if (!fs::exists(built / "book.json")) {
        state.SkipWithError("no built pack (build the content_pack target)");
        return;
    }
    // Grown before the loop, so the copying and indexing are not timed. The folder goes when the
    // function returns.
    bench::GrownBook book(built, int(state.range(0)));
    const std::string dir = book.dir().string();
    std::vector<double> indexed, whole;
    for (auto _ : state) {
        // Five pairs in each of the three iterations set at registration give 15 samples of each
        // kind. The time the library reports covers all ten loads of an iteration, so the counters
        // are the figures to compare.
        for (int i = 0; i < 5; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            // p and w both live to the end of the pass, so destroying them falls outside both
            // measured spans.
            rt::Pack p = rt::loadPack(dir, rt::PackCheck::IndexWhenItMatches);
            auto t1 = std::chrono::steady_clock::now();
            rt::Pack w = rt::loadPack(dir, rt::PackCheck::Whole);
            auto t2 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(p);
            benchmark::DoNotOptimize(w);
            // Without a source the load did not go through the index, and the comparison would
            // mean nothing.
            if (!p.source) state.SkipWithError("the index does not match");
            indexed.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            whole.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        }
    }
    std::sort(indexed.begin(), indexed.end());
    std::sort(whole.begin(), whole.end());
    // The median once sorted: of 15 samples, the one at index 7. A single slow load hardly moves
    // it, as it would a mean.
    state.counters["indexed_ms"] = indexed[indexed.size() / 2];
    state.counters["whole_ms"] = whole[whole.size() / 2];
    state.counters["book_MB"] = double(book.bookBytes()) / 1e6;
}
BENCHMARK(BM_LoadGrownPack)->Arg(1)->Arg(2)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The book that the build wrote into <build>/pack, when there is one, opened
// as the program opens it (through its index).
void BM_LoadBuiltPack(benchmark::State& state) {
    const std::string dir = std::string(TIRAVEL_BINARY_DIR) + "/pack";
    // The build folder may exist without a pack in it, so the benchmark is skipped with a message
    // instead of failing in the load.
    if (!fs::exists(fs::path(dir) / "book.json")) {
        state.SkipWithError("no built pack (build the content_pack target)");
        return;
    }
    // Taken from the loads being timed, so the count needs no extra load.
    size_t symbols = 0;
    for (auto _ : state) {
        rt::Pack p = rt::loadPack(dir, rt::PackCheck::IndexWhenItMatches);
        symbols = p.symbolCount();
        benchmark::DoNotOptimize(p);
    }
    state.counters["symbols"] = double(symbols);
    state.counters["book_bytes"] = double(fs::file_size(fs::path(dir) / "book.json"));
}
BENCHMARK(BM_LoadBuiltPack)->Unit(benchmark::kMicrosecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();

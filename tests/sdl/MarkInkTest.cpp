// Every mark a reader must see in the built book (vowel signs, sukun, shadda,
// madda, tanween, small letters, signs of stopping) keeps most of its ink clear
// of every other glyph of its text, and stands apart from every glyph of
// another letter. Each text is set by the program's own text engine (its runs,
// fonts and sizes) and its glyphs taken as the engine draws them: rasterised
// alone by FreeType where SDL_ttf places them, marks moved clear by the
// engine's pass. A mark's visible share is the part of its ink that no other
// glyph's ink covers. Skipped when the pack has not been built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/PackLoader.h"
#include "core/DisplayObject.h"
#include "sdl/TextEngine.h"

using namespace rt;

namespace {

namespace fs = std::filesystem;

// One mark's measurement: its visible share, and the ink pixels it has on or
// next to a glyph of another letter.
struct MarkShare {
    double visible = 1;  // 0..1
    int touching = 0;
    std::string word, mark, text;
};

// The share of the mark's ink that lies clear of every other glyph: farther
// than `gap` pixels from its ink, so that a mark run into another reads as
// hidden as one drawn under it.
double visibleShare(const sdl::GlyphInk& m, const std::vector<sdl::GlyphInk>& all, int gap) {
    std::vector<const sdl::GlyphInk*> near;
    for (auto& o : all)
        if (&o != &m && o.left - gap < m.left + m.w && m.left < o.left + o.w + gap && o.top - gap < m.top + m.h &&
            m.top < o.top + o.h + gap)
            near.push_back(&o);
    double ink = 0, seen = 0;
    for (int y = m.top; y < m.top + m.h; ++y)
        for (int x = m.left; x < m.left + m.w; ++x) {
            unsigned a = m.at(x, y);
            if (!a) continue;
            unsigned cover = 0;
            for (auto* o : near)
                for (int dy = -gap; dy <= gap; ++dy)
                    for (int dx = -gap; dx <= gap; ++dx) cover = std::max(cover, o->at(x + dx, y + dy));
            ink += a;
            seen += a * (255.0 - cover) / 255.0;
        }
    return ink > 0 ? seen / ink : 1;
}

std::string wordAround(const std::string& utf8, unsigned at) {
    size_t b = utf8.rfind(' ', at), e = utf8.find(' ', at);
    b = b == std::string::npos ? 0 : b + 1;
    return utf8.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// The clearance a mark needs at a size: a gap the eye sees on a phone, two
// pixels at the book's usual sizes.
int gapFor(int px) { return std::max(1, int(std::lround(px / 30.0))); }

// Every mark of every Arabic-script text of the pack.
std::vector<MarkShare> measure(const Pack& pack) {
    sdl::TextEngine engine(nullptr, pack);
    std::vector<MarkShare> out;
    std::map<std::string, bool> seen;  // one measurement per text, font, size and box
    for (auto& [id, s] : pack.symbols) {
        if (s.kind != SymbolKind::Text || s.text.text.empty()) continue;
        for (auto& run : engine.placedRuns(s.text)) {
            if (run.script != "Arab") continue;
            std::string key = run.utf8 + "|" + run.fontPath + "|" + std::to_string(run.px);
            if (!seen.emplace(key, true).second) continue;
            auto glyphs = engine.drawnGlyphs(run);
            for (auto& g : glyphs) {
                if (!g.mark || g.w == 0) continue;
                int touching = 0;
                for (auto& o : glyphs)
                    if (o.letter != g.letter) touching += sdl::contact(g, o, sdl::kLeastReach);
                std::u32string c = toU32(run.utf8.substr(g.cluster, 4));
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", c.empty() ? 0u : unsigned(c[0]));
                out.push_back({visibleShare(g, glyphs, gapFor(run.px)), touching, wordAround(run.utf8, g.cluster), code,
                               id + " " + fs::path(run.fontPath).stem().string() + " " + std::to_string(run.px)});
            }
        }
    }
    return out;
}

}  // namespace

TEST(BuiltPackMarks, EveryMarkShowsMostOfItsInkAndTouchesNoOtherLetter) {
    const std::string dir = std::string(TIRAVEL_BINARY_DIR) + "/pack";
    if (!fs::exists(dir + "/book.json")) GTEST_SKIP() << "no pack at " << dir << " (build the content_pack target)";
    Pack pack = loadPack(dir);
    auto marks = measure(pack);
    ASSERT_GT(marks.size(), 1000u);
    // Set from the book: in the font it had before, the kasra in the jeem's bowl of
    // yalij showed 25%, the two maddas of alif-lam-meem 36% and 47%, the fatha
    // before an alif madda 30-43%; in its Quran font, marks moved clear, the
    // least is 57%.
    constexpr double least = 0.45;
    std::sort(marks.begin(), marks.end(), [](auto& a, auto& b) { return a.visible < b.visible; });
    std::ostringstream bad;
    size_t faults = 0;
    // A mark on, against or a pixel from a neighbouring letter's glyph reads as
    // one stroke with it (a shadda run into the madda line of the alif after
    // it), however little of its ink that covers; the marks of one letter may
    // stack touching, as fonts draw shadda and fatha as one.
    for (auto& m : marks)
        if (m.visible < least || m.touching > 0) {
            ++faults;
            bad << "\n  " << int(m.visible * 100) << "% of " << m.mark << " in " << m.word << " (" << m.text << ")";
            if (m.touching) bad << ", " << m.touching << " px near another letter";
        }
    RecordProperty("least_share", std::to_string(marks.front().visible));
    EXPECT_EQ(faults, 0u) << faults << " marks show less than " << int(least * 100)
                          << "% of their ink or touch another letter:" << bad.str();
}

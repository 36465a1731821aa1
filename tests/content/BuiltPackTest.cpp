// Loads the pack that the build wrote into <build>/pack, and checks the structure the
// app's classes rely on: screens, toolbar, pager slots and labels, chapter buttons,
// label clips; every track against the book's catalogue in content/catalogue.json, and
// every pointer against the items it runs under. Skipped when the pack has not been built.
#include "content/PackLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const std::string kPackDir = std::string(TIRAVEL_BINARY_DIR) + "/pack";

// Finds the first child of that name whose span covers the frame. Both ends of the span count, so
// a placement from 2 to 11 is found on 2 and on 11 but not on 12. The pointer refers into
// parent.children, which lets a caller compare addresses to tell whether two frames share one
// placement.
const rt::Placement* placed(const rt::SymbolDef& parent, const std::string& name, int frame) {
    for (const auto& p : parent.children)
        if (p.name == name && p.from <= frame && frame <= p.to) return &p;
    return nullptr;
}

// placed() stops at the first match and would hide an overlap, so a test that wants exactly one
// clip on a frame has to count them here.
int countPlaced(const rt::SymbolDef& parent, const std::string& name, int frame) {
    int n = 0;
    for (const auto& p : parent.children)
        if (p.name == name && p.from <= frame && frame <= p.to) ++n;
    return n;
}

// Loads the pack once for the whole suite, and the two static pointers record how that went. Both
// null means no book.json was found, error_ set means loading threw a PackError, pack_ set means
// it loaded. SetUp turns the first state into a skip and the second into a failure, so a test body
// runs with pack_ non-null.
class BuiltPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!fs::exists(kPackDir + "/book.json")) return;
        try {
            pack_ = new rt::Pack(rt::loadPack(kPackDir));
        } catch (const rt::PackError& e) {
            error_ = new std::string(e.what());
        }
    }
    // Clearing the pointers after the delete lets a repeated run of the suite in one process begin
    // from the not-loaded state.
    static void TearDownTestSuite() {
        delete pack_;
        delete error_;
        pack_ = nullptr;
        error_ = nullptr;
    }
    void SetUp() override {
        if (!pack_ && !error_) GTEST_SKIP() << "no pack at " << kPackDir << " (build the content_pack target)";
        // The message is evaluated when the assertion fails, so error_ is not dereferenced while
        // it is null. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_EQ(error_, nullptr) << *error_;
    }

    // The symbol placed as `name` on `frame` of `parent`; fails the test when missing.
    const rt::SymbolDef& child(const rt::SymbolDef& parent, const std::string& name, int frame) {
        const rt::Placement* p = placed(parent, name, frame);
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing child is
        // recorded as a failure and the caller goes on with an empty symbol.
        EXPECT_NE(p, nullptr) << "'" << parent.id << "' has no '" << name << "' on frame " << frame;
        // Static because the caller receives a reference, which has to outlive this call.
        static const rt::SymbolDef none;
        if (!p) return none;
        return *pack_->symbol(p->symbol);
    }

    static rt::Pack* pack_;
    static std::string* error_;
};

rt::Pack* BuiltPack::pack_ = nullptr;
std::string* BuiltPack::error_ = nullptr;

// Frame 2 is the start screen and frame 12 the main screen, and the names in both lists are looked
// up on both frames: present on their own, absent on the other. The second lookup catches a span
// that runs too long, for example btnPlay placed from 2 to 12.
TEST_F(BuiltPack, RootHasBothScreens) {
    const rt::SymbolDef& root = *pack_->symbol(pack_->root);
    EXPECT_EQ(root.id, "Tiravel");
    EXPECT_EQ(root.frames, 12);
    EXPECT_EQ(root.labels.at("play"), 2);
    EXPECT_EQ(root.labels.at("main"), 12);

    for (const char* name : {"mcDedicate", "mcHeading", "btnPlay", "mcLang"}) {
        EXPECT_NE(placed(root, name, 2), nullptr) << name << " on the start screen";
        EXPECT_EQ(placed(root, name, 12), nullptr) << name << " must not stay on the main screen";
    }
    const rt::SymbolDef& langs = child(root, "mcLang", 2);
    EXPECT_EQ(langs.className, "mcLangs");
    for (const char* b : {"btnHindi", "btnUrdu"}) {
        const rt::SymbolDef& btn = child(langs, b, 1);
        EXPECT_EQ(btn.kind, rt::SymbolKind::Button) << b;
    }

    for (const char* name :
         {"mcCon", "mcAlifBaTaSnd", "btnPause", "btnBack", "btnPrev", "btnNext", "txtPage", "btnPage", "mcLoop"}) {
        EXPECT_NE(placed(root, name, 12), nullptr) << name << " on the main screen";
        EXPECT_EQ(placed(root, name, 2), nullptr) << name << " must not stand on the start screen";
    }
    EXPECT_EQ(child(root, "txtPage", 12).kind, rt::SymbolKind::Text);
    EXPECT_EQ(child(root, "btnBack", 12).kind, rt::SymbolKind::Button);
    EXPECT_EQ(child(root, "btnPage", 12).kind, rt::SymbolKind::Button);
    EXPECT_EQ(child(root, "mcLoop", 12).frames, 2);
    EXPECT_EQ(child(root, "btnNext", 12).className, "mcNext");

    // A label clip standing on both screens is created anew for the main screen,
    // so that it shows the language chosen on the start screen.
    const rt::Placement* h2 = placed(root, "tiravelheading2", 2);
    const rt::Placement* h12 = placed(root, "tiravelheading2", 12);
    // Different addresses mean two placements. The clip is not required on either screen, so the
    // comparison applies when both lookups succeed.
    if (h2 && h12) {
        EXPECT_NE(h2, h12);
    }

    ASSERT_TRUE(pack_->sounds.count("QAIDA_TIRAVEL"));
    EXPECT_GT(pack_->sounds.at("QAIDA_TIRAVEL").duration, 0);
}

TEST_F(BuiltPack, AlphabetTrackOnTheMainScreen) {
    const rt::SymbolDef& root = *pack_->symbol(pack_->root);
    const rt::SymbolDef& track = child(root, "mcAlifBaTaSnd", 12);
    ASSERT_TRUE(track.track.has_value());
    EXPECT_EQ(track.track->kind, rt::TrackKind::Recitation);
    EXPECT_TRUE(track.track->frame1StopsAllSound);
    // Fixes the size before the loop below, which reads ends[0] up to ends[32].
    ASSERT_EQ(track.track->ends.size(), 34u);
    // Segment k starts on the frame after end k-1; segment 1 right after frame 1.
    EXPECT_EQ(track.labels.at("_1"), 2);
    // The list is zero-based while the labels count from 1, so end k-1 sits at index k-2. If
    // ends[0] were 40, the label "_2" would have to stand on frame 41, leaving neither a gap nor
    // an overlap between segments 1 and 2.
    for (size_t k = 2; k <= 34; ++k)
        EXPECT_EQ(track.labels.at("_" + std::to_string(k)), track.track->ends[k - 2] + 1) << k;
}

TEST_F(BuiltPack, PagerFramesAndChapterButtons) {
    const rt::SymbolDef& root = *pack_->symbol(pack_->root);
    const rt::SymbolDef& pager = child(root, "mcCon", 12);
    ASSERT_EQ(pager.frames, 92);
    EXPECT_EQ(pager.className, "BookPager");
    EXPECT_EQ(pager.labels.at("_1_2"), 3);
    for (int f = 1; f <= 92; ++f) EXPECT_EQ(countPlaced(pager, "clip", f), 1) << "page clip on frame " << f;

    EXPECT_NE(placed(pager, "mcMask", 1), nullptr);
    for (const char* b : {"btnPaypal", "btnBankTransfer"}) EXPECT_NE(placed(pager, b, 92), nullptr) << b;

    // Every chapter button jumps to a pager label "_" + the rest of its name.
    const rt::SymbolDef& index = child(pager, "clip", 1);
    const rt::SymbolDef& chapters = child(index, "mcChaptersBtn", 1);
    int buttons = 0;
    for (const auto& p : chapters.children) {
        if (pack_->symbol(p.symbol)->kind != rt::SymbolKind::Button) continue;
        ++buttons;
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test. It is fatal because the next line cuts off three characters: "btn26"
        // becomes "_26", the label that stands on pager frame 89.
        ASSERT_EQ(p.name.rfind("btn", 0), 0u) << p.name;
        const std::string label = "_" + p.name.substr(3);
        EXPECT_TRUE(pager.labels.count(label)) << p.name << " has no pager label " << label;
    }
    // The loop skips children that are not buttons and would pass without having found one, so the
    // count is checked too.
    EXPECT_EQ(buttons, 26);
    EXPECT_EQ(pager.labels.at("_1"), 2);
    EXPECT_EQ(pager.labels.at("_26"), 89);
}

TEST_F(BuiltPack, LabelClipsHaveBothLanguages) {
    struct Case {
        const char* cls;
        const char* button;  // the button held on both frames, if any
    };
    const Case cases[] = {
        {"AEIN_TXT_h", nullptr},
        {"excercise", nullptr},
        {"lblBookmarkThisPage", nullptr},
        {"mcNext", "btnNext"},
        {"mcOurWork", "btnOurWork"},
        {"mcRateUs", "btnRateUs"},
        {"mcSendFeedback", "btnSendFeedback"},
        {"mcShareToFriends", "btnShareToFriends"},
        {"tiravelheading2", nullptr},
    };
    for (const Case& c : cases) {
        const rt::SymbolDef* s = pack_->symbol(c.cls);
        ASSERT_NE(s, nullptr) << c.cls;
        EXPECT_EQ(s->className, c.cls);
        // Both labels must exist before at() reads them. The frame numbers come from the labels,
        // so a clip may hold its two languages in either order.
        ASSERT_TRUE(s->labels.count("ur") && s->labels.count("hi")) << c.cls;
        for (const char* lang : {"ur", "hi"}) {
            int f = s->labels.at(lang);
            if (c.button) {
                const rt::SymbolDef& b = child(*s, c.button, f);
                EXPECT_EQ(b.kind, rt::SymbolKind::Button) << c.cls << " " << lang;
            } else {
                // Clips without a button give no child name to look for, so it is enough that some
                // child's span covers the frame of the language.
                bool any = false;
                for (const auto& p : s->children) any |= p.from <= f && f <= p.to;
                EXPECT_TRUE(any) << c.cls << " shows nothing on " << lang;
            }
        }
    }
    EXPECT_NE(placed(*pack_->symbol("excercise"), "mcHead", 1), nullptr);
}

// Every lesson page of the book against its tracks: the pager frame holds the
// recitation track the book's plan names, with its segment count; a page with
// indicator holds its indicator track; every item button N of the page finds
// the label "_N" on the recitation track and, within the indicator's segments,
// on the indicator track.
TEST_F(BuiltPack, EveryLessonPageMatchesItsTracks) {
    struct Row {
        int frame;
        const char* recitation;
        int segments;
        const char* indicator;  // null for a page without one
        int indicatorSegments;
    };
    // Frames 3, 91 and 92 have no row, so this test says nothing about them. Names are compared
    // exactly as spelled, even where a pair differs in more than its suffix, such as sndtaraweeh
    // with sndTaraweehIndi. The two counts may differ as well: frame 7 has 31 recitation segments
    // against 30 for its indicator.
    const Row rows[] = {
        {2, "mcAlifSnd", 34, "mcAlifCircle", 34},
        {4, "sndDots", 22, nullptr, 0},
        {5, "mcSnd2Sakal", 14, nullptr, 0},
        {6, "zabar_zair_paish_snd", 22, nullptr, 0},
        {7, "zabar_snd", 31, "zabar_sndIndi", 30},
        {8, "zabar_random_snd", 30, nullptr, 0},
        {9, "salama_snd", 24, "salama_sndIndi", 24},
        {10, "snd_zair_wale1", 30, "snd_zair_wale1indi", 30},
        {11, "snd_zair_wale_random_snd", 30, nullptr, 0},
        {12, "zair_excer_snd", 23, "zair_excer_sndIndi", 24},
        {13, "snd_paish_wale", 29, nullptr, 0},
        {14, "snd_pais_random", 29, nullptr, 0},
        {15, "aubulu_snd", 24, "aubulu_sndindi", 24},
        {16, "mcHeadSndHurufeMaddah", 2, nullptr, 0},
        {17, "sndAbIbUb", 21, nullptr, 0},
        {18, "sndAlamClips", 8, "sndAlamClipsIndi", 8},
        {19, "sndTanweenKiPahchaan", 17, "sndTanweenKiPahchaanIndi", 17},
        {20, "sndDoZabarDanWala", 29, nullptr, 0},
        {21, "sndHamzaDoZabarAndAn", 11, "sndHamzaDoZabarAndAnIndi", 11},
        {22, "sndQaafDoZabarAndQan", 23, "sndQaafDoZabarAndQanIndi", 23},
        {23, "snd2zair", 30, nullptr, 0},
        {24, "sndHamzaDoZairInanddin", 10, nullptr, 0},
        {25, "sndNuskin_Fadlin", 26, "sndNuskin_FadlinIndi", 26},
        {26, "snd2pais", 29, nullptr, 0},
        {27, "sndHamzaDoPaishAndUn", 10, nullptr, 0},
        {28, "sndQamarun", 30, "sndQamarunIndi", 30},
        {29, "mcHeadSndkaha", 3, nullptr, 0},
        {30, "khada_zabar_idica", 29, nullptr, 0},
        {31, "sndAAAAAaa", 13, nullptr, 0},
        {32, "sndQala", 26, "sndQalaIndi", 26},
        {33, "mcHeadSndkhadazair", 2, nullptr, 0},
        {34, "hamza_kahada_zair_snd", 29, nullptr, 0},
        {35, "sndEeEee2", 10, nullptr, 0},
        {36, "sndBihi", 19, "sndBihiIndi", 19},
        {37, "mcHeadSndultapais", 2, nullptr, 0},
        {38, "ulta_pais_snd", 29, nullptr, 0},
        {39, "sndHamzaUntaexcercise", 11, nullptr, 0},
        {40, "sndLahuLahu", 22, "sndLahuLahuIndi", 22},
        {41, "snd_hurufeleen", 2, nullptr, 0},
        {42, "sndAuBau", 33, "sndAuBauIndi", 33},
        {43, "sndNooruhum", 21, "sndNooruhumIndi", 21},
        {44, "sndBaaaTaaa", 20, "sndBaaaTaaaIndi", 20},
        {45, "sndFalaismuhu", 19, "sndFalaismuhuIndi", 19},
        {46, "sndAAbaaa", 23, "sndAAbaaaIndi", 23},
        {47, "sndFiAwladikum", 22, "sndFiAwladikumIndi", 22},
        {48, "sndAbBaAbba", 25, "sndAbBaAbbaIndi", 25},
        {49, "sndPage31", 9, nullptr, 0},
        {50, "sndMuwwa", 6, "sndMuwwaIndi", 6},
        {51, "sndMuwwa2", 17, "sndMuwwa2Indi", 17},
        {52, "sndWasatal", 13, "sndWasatalIndi", 13},
        {53, "sndNooon", 16, "sndNooonIndi", 16},
        {54, "sndKhabirambasiran", 18, "sndKhabirambasiranIndi", 18},
        {55, "sndFattaqoon", 26, "sndFattaqoonIndi", 26},
        {56, "sndTamaam", 13, "sndTamaamIndi", 13},
        {57, "sndAfaimmataa", 6, "sndAfaimmataaIndi", 6},
        {58, "sndLaawdahu", 18, "sndLaawdahuIndi", 18},
        {59, "snd_allah0", 10, nullptr, 0},
        {60, "snd_allah1", 34, "snd_allah1Indi", 34},
        {61, "snd_allah2", 31, "snd_allah2Indi", 31},
        {62, "snd_allah3", 24, "snd_allah3Indi", 24},
        {63, "snd_allah4", 16, "snd_allah4Indi", 16},
        {64, "snd_muhammad1", 9, "snd_muhammad1Indi", 9},
        {65, "snd_muhammad2", 22, "snd_muhammad2Indi", 22},
        {66, "snd_muhammad3", 30, "snd_muhammad3Indi", 30},
        {67, "snd_muhammad4", 25, "snd_muhammad4Indi", 25},
        {68, "snd_muhammad5", 21, "snd_muhammad5Indi", 21},
        {69, "sndKalima1", 17, "sndKalima1Indi", 17},
        {70, "sndKalima2", 25, "sndKalimaIndi", 25},
        {71, "sndKalima3", 18, "sndKalima3Indi", 18},
        {72, "sndKalima4", 21, "sndKalima4Indi", 21},
        {73, "sndImaniMujammal", 11, "sndImaniMujammalIndi", 11},
        {74, "snd_namaz", 10, "snd_namazIndi", 10},
        {75, "snd_duaBaadazan", 9, nullptr, 0},
        {76, "snd_namazSuru", 17, "snd_namazSuruIndi", 17},
        {77, "snd_iKHLASS", 10, "snd_iKHLASSIndi", 10},
        {78, "snd_tasmia", 5, nullptr, 0},
        {79, "snd_tashuddad", 14, "snd_tashuddadIndi", 14},
        {80, "sndDuaSalam", 16, "sndDuaSalamIndi", 16},
        {81, "sndDuaEQunootAyatulKursi", 18, "sndDuaEQunootAyatulKursiIndi", 18},
        {82, "sndDuaBaadNamaz", 12, "sndDuaBaadNamazIndi", 12},
        {83, "sndRoza", 7, nullptr, 0},
        {84, "sndtaraweeh", 13, "sndTaraweehIndi", 13},
        {85, "sndNawaitu", 9, nullptr, 0},
        {86, "agar_snd", 10, nullptr, 0},
        {87, "sndLee", 9, nullptr, 0},
        {88, "sndAllaha", 10, "sndAllahaIndi", 10},
        {89, "sndKhatamQuran", 6, nullptr, 0},
        {90, "sndRabbana", 15, "sndRabbanaIndi", 15},
    };
    const rt::SymbolDef& root = *pack_->symbol(pack_->root);
    const rt::SymbolDef& pager = child(root, "mcCon", 12);
    for (const Row& r : rows) {
        SCOPED_TRACE("pager frame " + std::to_string(r.frame));
        // The recitation track is a child of the pager, while the indicator sits inside the page
        // clip, so the two lookups start from different parents.
        const rt::SymbolDef& track = child(pager, "mcSound1", r.frame);
        EXPECT_EQ(track.id, r.recitation);
        ASSERT_TRUE(track.track.has_value());
        EXPECT_EQ(track.track->kind, rt::TrackKind::Recitation);
        EXPECT_EQ(int(track.track->ends.size()), r.segments);

        const rt::SymbolDef& page = child(pager, "clip", r.frame);
        const rt::SymbolDef* indicator = nullptr;
        if (r.indicator) {
            // The page on frame 2 has its own slot name; the other rows with an indicator use
            // mcIndi1.
            const char* slot = r.frame == 2 ? "mcIndicator" : "mcIndi1";
            indicator = &child(page, slot, 1);
            EXPECT_EQ(indicator->id, r.indicator);
            ASSERT_TRUE(indicator->track.has_value());
            EXPECT_EQ(indicator->track->kind, rt::TrackKind::Indicator);
            // A stop-only script counts among the track's scripted ends (the zair
            // exercise's pointer: 23 ends and the stop at 5175).
            EXPECT_EQ(int(indicator->track->ends.size() + indicator->track->stops.size()), r.indicatorSegments);
        } else {
            EXPECT_EQ(placed(page, "mcIndi1", 1), nullptr) << "a page without indicator holds none";
        }

        int items = 0;
        // A page may spread its buttons over several containers. Missing ones are skipped and the
        // count runs on across the rest, so the total compared below is that of the page.
        for (const char* container : {"btnCon1", "btnCon2", "mcBtnCon"}) {
            const rt::Placement* con = placed(page, container, 1);
            if (!con) continue;
            for (const auto& b : pack_->symbol(con->symbol)->children) {
                if (pack_->symbol(b.symbol)->kind != rt::SymbolKind::Button || b.name.rfind("btn", 0) != 0) continue;
                ++items;
                const std::string label = "_" + b.name.substr(3);
                EXPECT_TRUE(track.labels.count(label)) << b.name << ": no " << label << " on " << track.id;
                int n = std::atoi(b.name.c_str() + 3);
                // On frame 7, button 31 lies past the indicator's 30 segments: it needs "_31" on
                // the recitation track but is not looked for on the indicator.
                if (indicator && n <= r.indicatorSegments) {
                    EXPECT_TRUE(indicator->labels.count(label))
                        << b.name << ": no " << label << " on " << indicator->id;
                }
            }
        }
        EXPECT_EQ(items, r.segments) << "one item button per segment";
    }
}

TEST_F(BuiltPack, EveryTrackMatchesItsCatalogueRow) {
    std::ifstream in(std::string(TIRAVEL_SOURCE_DIR) + "/content/catalogue.json");
    ASSERT_TRUE(in) << "no content/catalogue.json";
    // The value is copied, since at() returns a reference into the temporary that parse() made,
    // and that is gone at the end of the statement. Broken JSON or a missing "tracks" throws,
    // which fails the test.
    const nlohmann::json tracks = nlohmann::json::parse(in).at("tracks");
    ASSERT_EQ(tracks.size(), 143u);
    for (const auto& [name, row] : tracks.items()) {
        SCOPED_TRACE(name);
        const rt::SymbolDef* s = pack_->symbol(name);
        if (!s || !s->track) {
            // A missing track is recorded and passed over so that the remaining rows are still
            // checked, whereas a failed ASSERT further down ends the whole test.
            ADD_FAILURE() << "the pack has no track " << name;
            continue;
        }
        const std::vector<int>& ends = s->track->ends;
        EXPECT_EQ(s->track->kind == rt::TrackKind::Indicator ? "indicator" : "recitation", row.at("kind"));
        // The catalogue's "segments" counts the ends without the stops, unlike the indicator count
        // in the page table, which adds both. It is fatal because the checks below index the list
        // by segment number.
        ASSERT_EQ(int(ends.size()), row.at("segments").get<int>());
        EXPECT_EQ(ends.back(), row.at("last").get<int>());
        if (row.contains("ends")) {
            EXPECT_EQ(ends, row["ends"].get<std::vector<int>>());
        }
        // The keys are strings that count from 1, so "3" is compared with ends[2].
        if (row.contains("at")) {
            for (const auto& [k, frame] : row["at"].items())
                EXPECT_EQ(ends[std::stoi(k) - 1], frame.get<int>()) << "end " << k;
        }
        if (row.contains("firstEnd")) {
            EXPECT_GE(ends.front(), row["firstEnd"][0].get<int>()) << "first end";
            EXPECT_LE(ends.front(), row["firstEnd"][1].get<int>()) << "first end";
        }
        // A segment's length is the distance between neighbouring ends, and both limits are
        // allowed values. With k = 1 it is ends[1] - ends[0], the length of segment 2, hence k + 1
        // in the message. The first segment has no end before it; its bound is "firstEnd".
        if (row.contains("span")) {
            for (size_t k = 1; k < ends.size(); ++k) {
                EXPECT_GE(ends[k] - ends[k - 1], row["span"][0].get<int>()) << "segment " << k + 1;
                EXPECT_LE(ends[k] - ends[k - 1], row["span"][1].get<int>()) << "segment " << k + 1;
            }
        }
        // A row without "stops" expects an empty list, so a stop that the catalogue does not
        // mention fails the test.
        EXPECT_EQ(s->track->stops, row.value("stops", std::vector<int>{}));
        if (!row.contains("partner")) continue;
        const rt::SymbolDef* partner = pack_->symbol(row["partner"].get<std::string>());
        ASSERT_TRUE(partner && partner->track) << "no partner " << row["partner"];
        const std::vector<int>& theirs = partner->track->ends;
        if (row.value("equal", false)) {
            EXPECT_EQ(ends, theirs) << "equal to " << partner->id;
            continue;
        }
        // Runs over the length both lists share. The position counts from 1, which leaves 0 free
        // to mean that no difference was found yet. For ends 10, 20, 30 against 10, 22, 35 the
        // results are 2 for the first difference and 5 for the largest gap.
        int firstDiffering = 0, largestGap = 0;
        for (size_t k = 0; k < std::min(ends.size(), theirs.size()); ++k) {
            if (ends[k] != theirs[k] && !firstDiffering) firstDiffering = int(k) + 1;
            largestGap = std::max(largestGap, std::abs(ends[k] - theirs[k]));
        }
        // A row that names a partner without "equal" has to carry both of these keys, because at()
        // throws on a missing one.
        EXPECT_EQ(firstDiffering, row.at("differsFrom").get<int>()) << "against " << partner->id;
        EXPECT_EQ(largestGap, row.at("largestGap").get<int>()) << "against " << partner->id;
    }
}

// During segment k a page's pointer stands nearer to item button k than to any other item.
TEST_F(BuiltPack, EveryPointerRunsNearestItsOwnItem) {
    struct Box {
        double x, y, w, h;
        // Gives 0 for a point inside the box or on its edge. On each axis the maximum picks the
        // overshoot past the near or the far side, or 0 between them. For a box at (10, 10) of
        // size 20 by 20 and the point (33, 34), dx is 3, dy is 4 and the distance is 5.
        double distance(double px, double py) const {
            double dx = std::max({x - px, 0.0, px - x - w}), dy = std::max({y - py, 0.0, py - y - h});
            return std::hypot(dx, dy);
        }
    };
    const rt::SymbolDef& root = *pack_->symbol(pack_->root);
    const rt::SymbolDef& pager = child(root, "mcCon", 12);
    int checked = 0;
    // Walks the pager itself rather than a table of pages, so a page is checked as soon as it
    // holds an indicator under either slot name.
    for (int frame = 1; frame <= pager.frames; ++frame) {
        const rt::Placement* clip = placed(pager, "clip", frame);
        if (!clip) continue;
        const rt::SymbolDef& page = *pack_->symbol(clip->symbol);
        const rt::Placement* indi = placed(page, "mcIndi1", 1);
        if (!indi) indi = placed(page, "mcIndicator", 1);
        if (!indi) continue;
        SCOPED_TRACE("pager frame " + std::to_string(frame) + ", " + indi->symbol);
        std::map<int, Box> items;
        for (const char* container : {"btnCon1", "btnCon2", "mcBtnCon"}) {
            const rt::Placement* con = placed(page, container, 1);
            if (!con) continue;
            for (const auto& b : pack_->symbol(con->symbol)->children) {
                const rt::SymbolDef& button = *pack_->symbol(b.symbol);
                if (button.kind != rt::SymbolKind::Button || b.name.rfind("btn", 0) != 0) continue;
                const rt::SymbolDef& plate = *pack_->symbol(button.children.at(0).symbol);
                ASSERT_FALSE(plate.shapes.empty()) << b.name << " has no plate";
                // Container and button offsets add up to page coordinates, the same space into
                // which the pointer's keys are moved below. The size comes from the first shape of
                // the button's first child.
                items[std::atoi(b.name.c_str() + 3)] = Box{con->x + b.x, con->y + b.y, plate.shapes[0].w,
                                                           plate.shapes[0].h};
            }
        }
        const rt::SymbolDef& track = *pack_->symbol(indi->symbol);
        // The motion keys for the whole track are read from this one placement, the one found on
        // frame 2.
        const rt::Placement* pointer = placed(track, "pointer", 2);
        ASSERT_NE(pointer, nullptr);
        for (const auto& [k, own] : items) {
            auto label = track.labels.find("_" + std::to_string(k));
            // An item without a segment on the indicator is passed over, such as item 31 on pager
            // frame 7. The second test also keeps ends[k - 1] in range, and the first must come
            // before any use of label->second.
            if (label == track.labels.end() || k > int(track.track->ends.size())) continue;
            for (const rt::MotionKey& key : pointer->motion) {
                // The label's frame and the end frame both belong to the segment. Positions are
                // tested at the keys, not on the frames between them.
                if (key.frame < label->second || key.frame > track.track->ends[k - 1]) continue;
                double px = indi->x + key.x, py = indi->y + key.y;
                for (const auto& [n, other] : items) {
                    if (n == k) continue;
                    // The comparison is strict, so a tie fails. A pointer standing over two
                    // overlapping items measures 0 to both and fails as well.
                    EXPECT_LT(own.distance(px, py), other.distance(px, py))
                        << "segment " << k << " at frame " << key.frame << ": the pointer at (" << px << ", " << py
                        << ") is as near to item " << n << " as to its own";
                }
                ++checked;
            }
        }
    }
    // This counts motion keys that fell inside a segment, not items or pages. Without it, the many
    // skips above could let the test pass having compared nothing.
    EXPECT_GT(checked, 1000);
}

}  // namespace

namespace {

// The build indexes the pack, and every symbol and sound built from the index
// is the one the whole check builds.
TEST_F(BuiltPack, IsIndexedAndBuildsEverySymbolAsTheWholeCheckDoes) {
    const rt::Pack indexed = rt::loadPack(kPackDir, rt::PackCheck::IndexWhenItMatches);
    EXPECT_TRUE(indexed.source) << "no book.index beside book.json";
    // The loop below looks up the ids of the wholly checked pack in the indexed one. Together with
    // equal counts, this means that neither holds a symbol the other lacks.
    EXPECT_EQ(indexed.symbolCount(), pack_->symbols.size());
    for (const auto& [id, def] : pack_->symbols) {
        const rt::SymbolDef* built = indexed.symbol(id);
        ASSERT_NE(built, nullptr) << id;
        // The two packs were loaded separately, so the definitions are compared by content and not
        // by address.
        EXPECT_TRUE(*built == def) << id;
    }
    for (const auto& [key, def] : pack_->sounds) {
        const rt::SoundDef* read = indexed.sound(key);
        ASSERT_NE(read, nullptr) << key;
        EXPECT_TRUE(*read == def) << key;
    }
}

}  // namespace

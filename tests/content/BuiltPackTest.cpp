// Loads the pack that the build wrote into <build>/pack, and checks the structure the
// app's classes rely on: screens, toolbar, pager slots and labels, chapter buttons,
// label clips. Skipped when the pack has not been built.
#include "content/PackLoader.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const std::string kPackDir = std::string(TIRAVEL_BINARY_DIR) + "/pack";

const rt::Placement* placed(const rt::SymbolDef& parent, const std::string& name, int frame) {
    for (const auto& p : parent.children)
        if (p.name == name && p.from <= frame && frame <= p.to) return &p;
    return nullptr;
}

int countPlaced(const rt::SymbolDef& parent, const std::string& name, int frame) {
    int n = 0;
    for (const auto& p : parent.children)
        if (p.name == name && p.from <= frame && frame <= p.to) ++n;
    return n;
}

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
    static void TearDownTestSuite() {
        delete pack_;
        delete error_;
        pack_ = nullptr;
        error_ = nullptr;
    }
    void SetUp() override {
        if (!pack_ && !error_) GTEST_SKIP() << "no pack at " << kPackDir << " (build the content_pack target)";
        ASSERT_EQ(error_, nullptr) << *error_;
    }

    // The symbol placed as `name` on `frame` of `parent`; fails the test when missing.
    const rt::SymbolDef& child(const rt::SymbolDef& parent, const std::string& name, int frame) {
        const rt::Placement* p = placed(parent, name, frame);
        EXPECT_NE(p, nullptr) << "'" << parent.id << "' has no '" << name << "' on frame " << frame;
        static const rt::SymbolDef none;
        if (!p) return none;
        return *pack_->symbol(p->symbol);
    }

    static rt::Pack* pack_;
    static std::string* error_;
};

rt::Pack* BuiltPack::pack_ = nullptr;
std::string* BuiltPack::error_ = nullptr;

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

    for (const char* name : {"mcCon", "mcAlifBaTaSnd", "btnPause", "btnBack", "btnPrev", "btnNext", "txtPage",
                             "btnPage", "mcLoop"}) {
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
    ASSERT_EQ(track.track->ends.size(), 34u);
    // Segment k starts on the frame after end k-1; segment 1 right after frame 1.
    EXPECT_EQ(track.labels.at("_1"), 2);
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
        ASSERT_EQ(p.name.rfind("btn", 0), 0u) << p.name;
        const std::string label = "_" + p.name.substr(3);
        EXPECT_TRUE(pager.labels.count(label)) << p.name << " has no pager label " << label;
    }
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
        {"AEIN_TXT_h", nullptr},      {"excercise", nullptr},        {"lblBookmarkThisPage", nullptr},
        {"mcNext", "btnNext"},        {"mcOurWork", "btnOurWork"},   {"mcRateUs", "btnRateUs"},
        {"mcSendFeedback", "btnSendFeedback"}, {"mcShareToFriends", "btnShareToFriends"},
        {"tiravelheading2", nullptr},
    };
    for (const Case& c : cases) {
        const rt::SymbolDef* s = pack_->symbol(c.cls);
        ASSERT_NE(s, nullptr) << c.cls;
        EXPECT_EQ(s->className, c.cls);
        ASSERT_TRUE(s->labels.count("ur") && s->labels.count("hi")) << c.cls;
        for (const char* lang : {"ur", "hi"}) {
            int f = s->labels.at(lang);
            if (c.button) {
                const rt::SymbolDef& b = child(*s, c.button, f);
                EXPECT_EQ(b.kind, rt::SymbolKind::Button) << c.cls << " " << lang;
            } else {
                bool any = false;
                for (const auto& p : s->children) any |= p.from <= f && f <= p.to;
                EXPECT_TRUE(any) << c.cls << " shows nothing on " << lang;
            }
        }
    }
    EXPECT_NE(placed(*pack_->symbol("excercise"), "mcHead", 1), nullptr);
}

}  // namespace

// The link and exit buttons, the help button, the image loader clip and the
// iOS values of the build constants.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "BuildSettings.h"
#include "Constants.h"
#include "clips/navigation/mcIcon.h"
#include "core/ImageLoader.h"
#include "utils/LinkOpener.h"

using fixture::PackBuilder;

namespace {

// The link and exit clips, in a row across the top, each 100 x 60; `button`
// empty: the whole clip takes the tap.
struct LinkClipPlace {
    // linksPack uses this one name for the clip symbol and for its instance on the root, so the
    // tests can look a clip up under the name in either table.
    const char* cls;
    const char* button;
};
// The order is part of the test: linksPack lays the clips out in it, the tap loop walks it with
// the same 110 step, and the expected list of opened links follows it. A new row moves every clip
// after it.
const LinkClipPlace kLinks[] = {
    {"islamicApps", "btnIslamicApps"}, {"mcSiblingAppPromo", "btn"}, {"mcPlus", "btnOtherIslamicApps"},
    {"mcYouTube", "btnYoutube"},       {"paraApps", "btnParaApps"},  {"CloseClip", ""},
};

// Which clips show, by platform and store flag of the build, as the book
// defines it: the sibling promotion and the other-apps button only in a
// Google Play build, the para-apps button and the exit button never on iOS.
struct Visibility {
    const char* cls;
    bool playAndroid, playIOS, otherAndroid, otherIOS;  // store flag true / false, on Android / iOS
};
const Visibility kVisibility[] = {
    {"islamicApps", true, true, true, true}, {"mcSiblingAppPromo", true, true, false, false},
    {"mcPlus", true, true, false, false},    {"mcYouTube", true, true, true, true},
    {"paraApps", true, false, true, false},  {"CloseClip", true, false, true, false},
};

// Picks one of the four columns: first the store flag, then the platform. For paraApps on iOS both
// branches give false; for mcPlus on Android the flag alone decides, true with it on and false
// with it off.
bool shownIn(const Visibility& v, bool googlePlay, bool ios) {
    if (googlePlay) return ios ? v.playIOS : v.playAndroid;
    return ios ? v.otherIOS : v.otherAndroid;
}

// Builds a root with the six link clips along the top and the help clip below them. The tests tap
// by coordinates, so the positions here and the numbers in the taps have to change together.
rt::Pack linksPack() {
    PackBuilder b;
    auto& root = b.clip("Root");
    b.box("art", 100, 60);
    double x = 0;
    for (auto& l : kLinks) {
        auto& s = b.clip(l.cls, 1, l.cls);
        // Tests the first character, so an empty name takes the other branch. CloseClip then gets
        // the plain box as its area to tap, placed without an instance name.
        if (*l.button) {
            b.button(std::string(l.button) + "Sym");
            PackBuilder::place(s, std::string(l.button) + "Sym", l.button);
        } else {
            PackBuilder::place(s, "art", "");
        }
        PackBuilder::place(root, l.cls, l.cls, 1, 1, x, 0);
        // A clip is 100 wide, so the step leaves a gap of 10: the second clip starts at 110 and
        // the sixth at 550.
        x += 110;
    }
    auto& help = b.clip("mcHelp", 1, "mcHelp");
    b.button("helpArt");
    PackBuilder::place(help, "helpArt", "btnHelp");
    // At y 200 the help clip lies clear of the link row, which ends at y 60.
    PackBuilder::place(root, "mcHelp", "mcHelp", 1, 1, 0, 200);
    return b.pack;
}

class Links : public ::testing::Test {
protected:
    // Brings a book up on the given platform. The name is set before make(), and the constants are
    // built between make() and start(), so the clips already find the platform's values when they
    // start.
    std::unique_ptr<fixture::AppRuntime> start(const std::string& platform, rt::Pack pack = linksPack()) {
        auto t = std::make_unique<fixture::AppRuntime>(std::move(pack), "links");
        t->fakes.platform.platformName = platform;
        t->make();
        // The object is gone when this function returns; what the tests read afterwards are the
        // static members it has set.
        Constants constants;  // applies the iOS values, as at start-up
        t->start();
        return t;
    }
    // GoogleTest makes a new fixture object for each test, so this is built anew each time. It
    // also outlives the runtimes, which are locals of the test bodies.
    fixture::FreshApp fresh_;
};

}  // namespace

// Runs in both builds: with the store flag on and, in the build configured
// with it off, the other half of the table.
TEST_F(Links, ClipsShowByPlatformAndStoreFlagAndOpenTheirLinks) {
    for (std::string platform : {"Android", "iOS"}) {
        SCOPED_TRACE(platform);
        const bool ios = platform == "iOS";
        auto t = start(platform);
        auto* root = (*t)->root();
        double x = 0;
        // All visibility checks finish before the tap loop, because that loop sets visible itself
        // and would hide a wrong value.
        for (auto& v : kVisibility) {
            auto* c = root->child<rt::MovieClip>(v.cls);
            ASSERT_NE(c, nullptr) << v.cls;
            EXPECT_EQ(c->visible, shownIn(v, Constants::isGooglePlayStore, ios)) << v.cls;
        }
        for (auto& l : kLinks) {
            root->child<rt::MovieClip>(l.cls)->visible = true;  // a hidden clip still knows its link
            (*t)->tap(x + 50, 30);
            x += 110;
        }
        std::vector<std::vector<std::string>> opened;
        for (auto& c : t->fakes.platform.callsOf("openURL")) opened.push_back(c.args);
        // Five entries for six taps: CloseClip opens nothing and is counted by the exit check
        // below. The lists are compared whole, so an extra, missing or misplaced call fails too.
        std::vector<std::vector<std::string>> expected = {
            {ios ? settings::MORE_APPS_IOS : settings::MORE_APPS, "_blank"},
            {settings::APP_SIBLING_PROMO, "_blank"},
            {ios ? settings::MORE_APPS_IOS : settings::MORE_APPS, "_blank"},  // strMoreApps has its iOS value
            {std::string(settings::YOUTUBE_CHANNEL) + "?view_as=subscriber&sub_confirmation=1", "_blank"},
            {settings::PARA_APPS, "_blank"},
        };
        EXPECT_EQ(opened, expected);
        EXPECT_EQ(t->fakes.platform.callsOf("exit").size(), 1u);
    }
}

// The tap lands on islamicApps, the first clip in the row. The failing call is still recorded, so
// a count of one shows both that the link was tried and that it was not tried again.
TEST_F(Links, AFailedOpenIsSwallowed) {
    auto t = start("Android");
    t->fakes.platform.failOpen = true;
    EXPECT_NO_THROW((*t)->tap(50, 30));
    EXPECT_EQ(t->fakes.platform.callsOf("openURL").size(), 1u);
    EXPECT_TRUE(t->fakes.debugLines.empty());
}

// The joint depends on what the link already has: "?" when it has no query, "&" when it has one,
// and nothing more when it already ends in either sign. A fragment stays last, so "c#top" takes
// the query before "#top".
TEST_F(Links, QueryIsJoinedToTheLink) {
    const std::string q = "view_as=subscriber&sub_confirmation=1";
    struct Case {
        std::string url, joined;
    } cases[] = {
        {"https://v.example/channel/X", "https://v.example/channel/X?" + q},
        {"https://v.example/c?hl=ur", "https://v.example/c?hl=ur&" + q},
        {"https://v.example/c?", "https://v.example/c?" + q},
        {"https://v.example/c?hl=ur&", "https://v.example/c?hl=ur&" + q},
        {"https://v.example/c#top", "https://v.example/c?" + q + "#top"},
    };
    for (auto& c : cases) EXPECT_EQ(LinkOpener::withQuery(c.url, q), c.joined) << c.url;
}

TEST_F(Links, HelpSendsABubblingCancelableGoToCredits) {
    auto t = start("Android");
    // The flags are copied inside the listener and compared after the tap, when the event object
    // may no longer exist.
    std::vector<std::pair<bool, bool>> heard;
    rt::EventDispatcher* from = nullptr;
    (*t)->root()->addEventListener(Constants::GO_TO_CREDITS, rt::ListenerKey{this, "heard"}, [&](rt::Event& e) {
        heard.push_back({e.bubbles, e.cancelable});
        from = e.target;
    });
    (*t)->tap(50, 230);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (std::pair<bool, bool>{true, true}));
    // The listener sits on the root, yet the target is the help clip: the event is sent from
    // mcHelp itself, not from the btnHelp inside it, and reaches the root by bubbling.
    EXPECT_EQ(from, (*t)->root()->getChildByName("mcHelp"));
}

TEST_F(Links, ConstantsTakeTheirIOSValuesOnIOS) {
    auto t = start("iOS");
    EXPECT_EQ(Constants::strApplicationURL, Constants::strApplicationURL_IOS);
    EXPECT_EQ(Constants::strApplicationURL_IOS, std::string(settings::APP_STORE_APP_PREFIX) + settings::APPID);
    EXPECT_EQ(Constants::strMoreApps, settings::MORE_APPS_IOS);
    EXPECT_EQ(Constants::FB_APPS_URL, settings::MORE_APPS_IOS);
    EXPECT_EQ(Constants::SHARED_OBJ_NAME, "tiravel_free1");
    // The description keeps naming the Android store page.
    const std::string android = std::string(settings::GOOGLE_PLAY_DETAILS) + "?id=" + settings::ANDROID_ID;
    EXPECT_EQ(Constants::strDescription,
              "Tiravel Basic Qurani Qaida for Kids. It is with audio for each words.Get it at " + android);

    // The platform is still iOS here, so these checks show that reset() gives the Android values
    // whatever the platform is.
    Constants::reset();
    EXPECT_EQ(Constants::strApplicationURL, android);
    EXPECT_EQ(Constants::strMoreApps, settings::MORE_APPS);
    EXPECT_EQ(Constants::FB_APPS_URL, settings::FB_APPS_URL);
}

// --- the image loader clip

namespace {

// Decodes "WxH" out of a file name; "broken" fails.
struct NameDecoder : rt::ImageDecoder {
    std::shared_ptr<rt::BitmapData> decode(const std::string& path) override {
        int w = 0, h = 0;
        auto slash = path.find_last_of('/');
        std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
        // Both numbers must match: "300x200.png" gives 300 and 200 and the rest is ignored, while
        // "broken.png" matches none and returns null, the decoder's sign of failure.
        if (std::sscanf(file.c_str(), "%dx%d", &w, &h) != 2) return nullptr;
        return std::make_shared<rt::BitmapData>(w, h, 0xFF00FF00);
    }
};

// The picture files exist (the decoder reads only their names).
rt::Pack iconPack(const std::string& source) {
    PackBuilder b;
    b.pack.dir = fixture::tempDir("icon");
    // The folder has to exist first, since an ofstream creates a file but not its directories.
    std::filesystem::create_directories(b.pack.dir + "/images");
    std::ofstream(b.pack.dir + "/" + source) << "picture";
    auto& root = b.clip("Root");
    auto& icon = b.clip("mcIcon", 1, "mcIcon");
    icon.props["source"] = source;
    b.box("marker", 10, 10);
    // The offset 7, 9 differs from the default place, so a test can tell whether the loader took
    // over the marker's position.
    PackBuilder::place(icon, "marker", "pic", 1, 1, 7, 9);
    PackBuilder::place(root, "mcIcon", "mcIcon");
    return b.pack;
}

}  // namespace

TEST_F(Links, ALoadedPictureOfAnySizeShowsAt120Smoothed) {
    NameDecoder decoder;
    rt::ImageLoader::setDecoder(&decoder);
    // One picture larger than 120, one smaller and one that fits already. The proportions are not
    // kept: 300x200 is scaled by 0.4 across and 0.6 down to fill the square.
    for (std::string file : {"300x200.png", "60x90.png", "120x120.png"}) {
        SCOPED_TRACE(file);
        auto t = start("Android", iconPack("images/" + file));
        auto* icon = (*t)->root()->child<mcIcon>("mcIcon");
        ASSERT_NE(icon, nullptr);
        ASSERT_EQ(icon->getChildByName("pic"), icon->pic.get()) << "the loader stands in for the marker";
        // One child means the marker was replaced, not covered.
        EXPECT_EQ(icon->numChildren(), 1u);
        EXPECT_EQ(icon->pic->x, 7);
        (*t)->advance(100);
        ASSERT_NE(icon->pic->content(), nullptr);
        EXPECT_DOUBLE_EQ(icon->pic->width(), 120);
        EXPECT_DOUBLE_EQ(icon->pic->height(), 120);
        EXPECT_TRUE(icon->pic->content()->smoothing);
        std::filesystem::remove_all(t->pack.dir);
    }
    rt::ImageLoader::setDecoder(nullptr);
}

TEST_F(Links, APictureThatFailsToLoadLeavesTheClipEmpty) {
    NameDecoder decoder;
    rt::ImageLoader::setDecoder(&decoder);
    auto t = start("Android", iconPack("images/broken.png"));
    auto* icon = (*t)->root()->child<mcIcon>("mcIcon");
    EXPECT_NO_THROW((*t)->advance(100));
    EXPECT_EQ(icon->pic->content(), nullptr);
    // The fit to 120 needs a picture's size; with no content the scale keeps its value of 1.
    EXPECT_EQ(icon->pic->scaleX, 1);
    EXPECT_TRUE(t->fakes.debugLines.empty());
    std::filesystem::remove_all(t->pack.dir);
    rt::ImageLoader::setDecoder(nullptr);
}

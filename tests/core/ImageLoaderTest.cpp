/*
 * Runs ImageLoader on small text files that stand in for pictures, inside a started runtime with a
 * pack folder of its own. load() resolves a path against that folder, hands the file to the
 * decoder and shows the result at once, while the outcome event waits for the next tick. That gap
 * is why the tests load, look at the children, tick, and only then compare the events heard. The
 * decoder is one static setting shared by all loaders, so the fixture installs it before each test
 * and takes it out afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Fixture.h"
#include "core/ImageLoader.h"

namespace fs = std::filesystem;
using rt::ImageLoader;

namespace {

// Decodes files whose text is "WxH"; throws on "throw"; null on anything else.
struct FakeDecoder : rt::ImageDecoder {
    std::vector<std::string> paths;
    std::shared_ptr<rt::BitmapData> decode(const std::string& path) override {
        paths.push_back(path);
        std::ifstream in(path);
        std::string text;
        in >> text;
        if (text == "throw") throw std::runtime_error("bad picture");
        int w = 0, h = 0;
        // Both numbers must parse: "300x200" gives 2 and a bitmap, while "garbage" gives 0 and so
        // null.
        if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2) return nullptr;
        return std::make_shared<rt::BitmapData>(w, h, 0xFF00FF00);
    }
};

// Listens for both outcomes with one handler, so comparing the whole list also shows that the
// other event did not come.
struct Heard : rt::Lifetime {
    std::vector<std::string> events;
    void on(rt::Event& e) { events.push_back(e.type); }
    void listen(ImageLoader& l) {
        l.addEventListener(rt::EventType::COMPLETE, this, &Heard::on);
        l.addEventListener(rt::EventType::IO_ERROR, this, &Heard::on);
    }
};

class Loader : public ::testing::Test {
protected:
    Loader() : t(pack()) {}
    static rt::Pack pack() {
        fixture::PackBuilder b;
        b.clip("Root");
        return b.pack;
    }
    void SetUp() override {
        t.pack.dir = (fs::path(t.storeDir) / "pack").string();
        fs::create_directories(fs::path(t.pack.dir) / "images");
        write("images/icon.png", "300x200");
        write("images/broken.png", "garbage");
        write("images/throws.png", "throw");
        t.start();
        ImageLoader::setDecoder(&decoder);
        loader = std::make_shared<ImageLoader>();
        t->stage().addChild(loader);
    }
    // The decoder is a member of the fixture and dies with it, so the static pointer must not
    // outlive the test.
    void TearDown() override { ImageLoader::setDecoder(nullptr); }
    void write(const std::string& rel, const std::string& text) { std::ofstream(fs::path(t.pack.dir) / rel) << text; }
    fixture::TestRuntime t;
    FakeDecoder decoder;
    std::shared_ptr<ImageLoader> loader;
    Heard heard;
};

}  // namespace

TEST_F(Loader, ALoadedPictureIsShownAndCompleteComesOnTheNextTick) {
    loader->load("images/icon.png");
    heard.listen(*loader);  // after load(): still in time
    ASSERT_NE(loader->content(), nullptr);
    EXPECT_EQ(loader->numChildren(), 1u);
    EXPECT_EQ(loader->content()->data->width, 300);
    EXPECT_EQ(loader->width(), 300);
    EXPECT_EQ(loader->height(), 200);
    EXPECT_EQ(loader->source, "images/icon.png");
    ASSERT_EQ(decoder.paths.size(), 1u);
    EXPECT_EQ(fs::path(decoder.paths[0]), fs::path(t.pack.dir) / "images/icon.png");
    EXPECT_TRUE(heard.events.empty());
    t->tick();
    EXPECT_EQ(heard.events, std::vector<std::string>{rt::EventType::COMPLETE});
    t->tick();
    EXPECT_EQ(heard.events.size(), 1u);
}

TEST_F(Loader, EveryFailureAddsNothingAndTellsIoError) {
    const std::string absolute = (fs::path(t.pack.dir) / "images/broken.png").string();
    const std::string cases[] = {
        "images/missing.png", "images/broken.png", "images/throws.png", absolute, "images", ""};
    for (const auto& path : cases) {
        SCOPED_TRACE(path);
        heard.events.clear();
        // The same listener is added again in each round, yet one IO_ERROR is expected, so a
        // repeated registration must not add a second call.
        heard.listen(*loader);
        EXPECT_NO_THROW(loader->load(path));
        EXPECT_EQ(loader->content(), nullptr);
        EXPECT_EQ(loader->numChildren(), 0u);
        t->tick();
        EXPECT_EQ(heard.events, std::vector<std::string>{rt::EventType::IO_ERROR});
    }
    // The file is a good one here, so the error can only come from having no decoder.
    ImageLoader::setDecoder(nullptr);
    heard.events.clear();
    loader->load("images/icon.png");
    t->tick();
    EXPECT_EQ(heard.events, std::vector<std::string>{rt::EventType::IO_ERROR}) << "no decoder";
}

TEST_F(Loader, ANewLoadReplacesThePictureAndOnlyItsOutcomeIsTold) {
    heard.listen(*loader);
    loader->load("images/icon.png");
    // This second load comes before any tick, so the COMPLETE of the first, successful one must be
    // dropped.
    loader->load("images/broken.png");
    EXPECT_EQ(loader->numChildren(), 0u) << "the old picture went with the new load";
    t->tick();
    EXPECT_EQ(heard.events, std::vector<std::string>{rt::EventType::IO_ERROR});

    write("images/small.png", "10x12");
    loader->load("images/small.png");
    t->tick();
    ASSERT_NE(loader->content(), nullptr);
    EXPECT_EQ(loader->numChildren(), 1u);
    EXPECT_EQ(loader->content()->data->height, 12);
}

TEST_F(Loader, ALoaderDroppedBeforeTheNextTickTellsNothing) {
    heard.listen(*loader);
    loader->load("images/icon.png");
    t->stage().removeChild(loader.get());
    // The stage and the fixture each hold the loader; both must let go for it to die while its
    // event is still pending.
    loader.reset();
    EXPECT_NO_THROW(t->tick());
    EXPECT_TRUE(heard.events.empty());
}

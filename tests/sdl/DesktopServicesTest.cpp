// The desktop's audio device and platform services: channels and offsets on
// SDL2_mixer (dummy driver), links, mail, shares and the rating prompt.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "DiskFull.h"
#include "Fixture.h"
#include "Program.h"
#include "core/SharedObject.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlPlatform.h"

namespace fs = std::filesystem;
using namespace rt;
using namespace rt::sdl;

using e2e::readFile;

// Fixture for the audio tests: each gets a fresh directory with a generated half-second tone, a
// pack that lists it, and a device on SDL's dummy driver. The device and the trace both read the
// time from `now`, so a test moves time by assigning to it and never sleeps for a sound to end.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fixture::tempDir("sdl-audio");
        fs::create_directories(fs::path(dir) / "audio");
        // The tone holds 0.5 s at 44100 Hz, twice the mixer's 22050 Hz, so loading it also goes
        // through a rate conversion.
        std::string cmd = "sox -n -r 44100 -c 1 -b 16 '" + dir + "/audio/tone.wav' synth 0.5 sine 440 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        pack.dir = dir;
        pack.sounds["tone"] = {"audio/tone.wav", 0.5};
        // The override priority makes the hint win even when SDL_AUDIODRIVER is set in the
        // environment.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_TRUE(trace.open(dir + "/trace.txt"));
        trace.setClock([this] { return now; });
        audio = std::make_unique<SdlAudio>(pack, trace);
        ASSERT_TRUE(audio->open(512, 4));
        audio->setVirtualClock([this] { return now; });
    }
    // The device goes first, while SDL's audio subsystem is still up, and the directory last, once
    // nothing can be reading sounds from it.
    void TearDown() override {
        audio.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fs::remove_all(dir);
    }
    std::string dir;
    // Tests add sounds to this pack after SetUp has built the device, and the device finds them,
    // so it must keep looking at this object and not at a copy.
    Pack pack;
    TraceLog trace;
    // The virtual time in milliseconds, whereas sound lengths and play offsets are in seconds: a
    // 0.5 s sound started at 0 is over at 500.
    double now = 0;
    std::unique_ptr<SdlAudio> audio;
};

// A page's sounds, asked for ahead, are decoded off the main thread into
// buffers of exactly their samples at the mixer's rate, and are let go once
// no clip needs them and they are silent; past the budget a sound is decoded
// at its play instead.
TEST_F(Audio, NeededSoundsAreDecodedAheadToTheirSizeAndLetGoWhenNoLongerNeeded) {
    std::string cmd = "sox -n -r 22050 -c 1 -C 0 '" + dir + "/audio/long.ogg' synth 1.0 sine 300 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    pack.sounds["long"] = {"audio/long.ogg", 1.0};
    // At 44100 bytes a second, the 1.0 s and 0.5 s sounds together should hold 66150 bytes. The
    // tolerance of 64 bytes allows for 32 samples of rounding in the decoders and the rate
    // conversion.
    const double bytesPerSecond = 22050 * 2;  // the mixer's format: 22.05 kHz, mono, 16 bits
    audio->setBudget(size_t(1) << 20, 0);
    audio->need({"long", "tone"});
    audio->waitLoaded();
    EXPECT_TRUE(audio->isLoaded("long") && audio->isLoaded("tone"));
    EXPECT_NEAR(double(audio->heldBytes()), 1.5 * bytesPerSecond, 64) << "no spare buffer beside the samples";

    // Started at 0, this play lasts until 1000 on the virtual clock, which keeps the sound loaded
    // through the release that follows.
    int ch = audio->play("long", 0);
    ASSERT_GT(ch, 0);
    audio->release({"long", "tone"});
    EXPECT_FALSE(audio->isLoaded("tone")) << "silent and needed by none: let go at once";
    EXPECT_TRUE(audio->isLoaded("long")) << "still sounding";
    // The need was already given up above, so once the clock is past 1000 it is poll() that
    // notices the silence and frees the buffer.
    now = 1100;
    audio->poll();
    EXPECT_FALSE(audio->isLoaded("long"));
    EXPECT_EQ(audio->heldBytes(), 0u);

    // With a budget of zero every held byte is too much, so need() may not decode ahead, while
    // play() still has to work.
    audio->setBudget(0, 0);
    audio->need({"long"});
    audio->waitLoaded();
    EXPECT_FALSE(audio->isLoaded("long")) << "beyond the budget nothing is decoded ahead";
    // Half of the 1.0 s sound is left and the clock stands at 1100, so it ends at 1600. At 1700 it
    // is silent and poll() drops it, although the need is released only at the end of the test.
    EXPECT_GT(audio->play("long", 0.5), 0) << "decoded at its play";
    EXPECT_TRUE(audio->isLoaded("long"));
    now = 1700;
    audio->poll();
    EXPECT_FALSE(audio->isLoaded("long")) << "over the budget a silent sound goes, needed or not";
    EXPECT_EQ(audio->heldBytes(), 0u);
    audio->release({"long"});
}

// While the loader is held on one sound, a sound queued behind it that is
// played now is decoded on the spot: the play does not wait for the loader.
TEST_F(Audio, APlayNeverWaitsForTheLoaderOnAnotherSound) {
    std::string cmd = "sox -n -r 22050 -c 1 -C 0 '" + dir + "/audio/slow.ogg' synth 1.0 sine 300 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    pack.sounds["slow"] = {"audio/slow.ogg", 1.0};
    std::mutex m;
    std::condition_variable cv;
    bool inSlow = false, letGo = false, heldToTheEnd = false;
    // The hook stops the decode of "slow" and lets other sounds through before touching the mutex.
    // wait_for returns the predicate's value, so heldToTheEnd becomes true only if ten seconds
    // pass without letGo being set.
    audio->setDecodeHook([&](const std::string& sound) {
        if (sound != "slow") return;
        std::unique_lock<std::mutex> lk(m);
        inSlow = true;
        cv.notify_all();
        // Bounded, so that a play that does wait fails the test instead of hanging it.
        heldToTheEnd = !cv.wait_for(lk, std::chrono::seconds(10), [&] { return letGo; });
    });
    // The order matters: "slow" is asked for first so that the loader is stuck on it while "tone"
    // still waits in the queue.
    audio->need({"slow", "tone"});
    {
        std::unique_lock<std::mutex> lk(m);
        // Playing before the loader has entered the hook would prove nothing, since the loader
        // would not yet be held.
        ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(10), [&] { return inSlow; }));
    }
    // letGo is set only after this call returns. A play that waited for the loader would therefore
    // sit here until the hook's ten seconds ran out, and heldToTheEnd would show it.
    EXPECT_GT(audio->play("tone", 0), 0);
    {
        // The flag changes under the mutex so that the hook cannot test it, miss the change and
        // then go to sleep after the notification has passed.
        std::lock_guard<std::mutex> lk(m);
        letGo = true;
    }
    cv.notify_all();
    // This lets the held decode finish before heldToTheEnd is read, and before the locals the hook
    // refers to go out of scope.
    audio->waitLoaded();
    EXPECT_FALSE(heldToTheEnd) << "the play waited for the loader's decode of another sound";
    EXPECT_TRUE(audio->isLoaded("slow") && audio->isLoaded("tone"));
    audio->release({"slow", "tone"});
}

TEST_F(Audio, PlaysFromAnOffsetForWhatIsLeftOfTheSound) {
    EXPECT_NEAR(audio->lengthOf("tone"), 0.5, 0.01);
    int whole = audio->play("tone", 0);
    ASSERT_GT(whole, 0);
    now = 450;
    EXPECT_TRUE(audio->isPlaying(whole));
    now = 510;
    EXPECT_FALSE(audio->isPlaying(whole));

    now = 1000;
    // From offset 0.3 only 0.2 s of the tone remains, so a start at 1000 ends at 1200. The checks
    // at 1150 and 1210 stand on either side of that end.
    int late = audio->play("tone", 0.3);
    ASSERT_GT(late, 0);
    now = 1150;
    EXPECT_TRUE(audio->isPlaying(late));
    now = 1210;
    EXPECT_FALSE(audio->isPlaying(late));

    EXPECT_EQ(audio->play("tone", 0.6), -1);   // past the end
    EXPECT_EQ(audio->play("missing", 0), -1);  // not a sound of the pack
}

TEST_F(Audio, AStaleChannelIdNeverStopsALaterSound) {
    int first = audio->play("tone", 0);
    audio->stop(first);
    EXPECT_FALSE(audio->isPlaying(first));
    int second = audio->play("tone", 0);  // may well get the same mixer channel
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    // The old id must be recognised as finished even if its mixer channel now carries the second
    // sound, so an id has to identify one play and not just a channel.
    audio->stop(first);
    EXPECT_TRUE(audio->isPlaying(second));
    audio->stopAll();
    EXPECT_FALSE(audio->isPlaying(second));

    std::string t = readFile(dir + "/trace.txt");
    EXPECT_NE(t.find("sound play tone channel " + std::to_string(first) + " offset 0.000"), std::string::npos) << t;
    EXPECT_NE(t.find("sound stop tone channel " + std::to_string(first)), std::string::npos) << t;
    // The count of one shows that the second play was still running when stopAll() came, untouched
    // by the stop with the old id.
    EXPECT_NE(t.find("sound stopAll (1 playing)"), std::string::npos) << t;
}

TEST_F(Audio, GivesNoChannelWhenAllAreBusy) {
    // Four channels: the fifth sound finds none free.
    for (int i = 0; i < 4; ++i) EXPECT_GT(audio->play("tone", 0), 0);
    EXPECT_EQ(audio->play("tone", 0), -1);
    // Once they have ended on the clock, their channels are taken back.
    now = 600;
    // The four tones ended at 500. No poll() or isPlaying() comes in between, so play() itself has
    // to reclaim the finished channels.
    EXPECT_GT(audio->play("tone", 0), 0);
}

// Sounds that pass the loader's header check yet give nothing to play: an
// empty data chunk (no samples, never a copy from a null buffer) and a
// format the decoder does not know. Each is said once on stderr, at its
// first play, and the trace says why no channel was given.
TEST_F(Audio, ASoundThatCannotBePlayedIsSaidOnceAtItsFirstPlay) {
    // Builds a minimal mono 16-bit WAV in memory, with a chosen format code and data. The literals
    // containing zero bytes are given with their lengths, because a plain C string would end at
    // the first zero.
    auto wav = [](uint16_t format, const std::string& data) {
        std::string h = "RIFF" + std::string(4, '\0') + "WAVEfmt " + std::string("\x10\0\0\0", 4);
        // Appends a number low byte first, as RIFF files store it: 22050 is 0x5622 and goes out as
        // 22 56 00 00.
        auto put = [&](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) h += char((v >> (8 * i)) & 0xFF);
        };
        // The fields after the format code must agree with one another: 1 channel, 22050 samples a
        // second, 44100 bytes a second, 2 bytes a sample frame, 16 bits a sample.
        put(format, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
        h += "data";
        put(uint32_t(data.size()), 4);
        return h + data;
    };
    // Format 1 is plain PCM, so here only the missing samples are at fault; the other file has 400
    // bytes of data and only its format code is wrong.
    e2e::writeFile(dir + "/audio/empty.wav", wav(1, ""));
    e2e::writeFile(dir + "/audio/odd.wav", wav(0x3344, std::string(400, '\x11')));
    pack.sounds["empty"] = {"audio/empty.wav", 0.1};
    pack.sounds["odd"] = {"audio/odd.wav", 0.1};
    for (const char* name : {"empty", "odd"}) {
        SCOPED_TRACE(name);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(audio->play(name, 0), -1);
        EXPECT_EQ(audio->play(name, 0), -1);
        std::string said = ::testing::internal::GetCapturedStderr();
        std::string first = std::string("the sound ") + name + " (";
        EXPECT_NE(said.find(first), std::string::npos) << said;
        // The first and the last occurrence being the same place means the message appears exactly
        // once across both plays.
        EXPECT_EQ(said.find(first), said.rfind(first)) << "said once: " << said;
    }
    EXPECT_GT(audio->play("tone", 0), 0) << "the device goes on";
    std::string t = readFile(dir + "/trace.txt");
    EXPECT_NE(t.find("sound none empty (unreadable: the file holds no samples)"), std::string::npos) << t;
    EXPECT_NE(t.find("sound none odd (unreadable: "), std::string::npos) << t;
    // Failing for lack of a channel would also return -1, so the trace has to keep the two causes
    // apart.
    EXPECT_EQ(t.find("no free channel"), std::string::npos) << t;
}

// The table fixes the link's shape: body= is present even when empty, cc= only when there is a
// copy address. Text is encoded byte by byte in UTF-8, so the letter ق becomes %D9%82. The @ stays
// as it is in the main address but becomes %40 in cc.
TEST(MailLink, EncodesSubjectAndBody) {
    struct Case {
        std::string to, subject, body, cc, want;
    } cases[] = {
        {"feedback@example.com", "Tiravel with Audio", "", "",
         "mailto:feedback@example.com?subject=Tiravel%20with%20Audio&body="},
        {"a@b.c", "x&y=z?", "line1\nline2", "", "mailto:a@b.c?subject=x%26y%3Dz%3F&body=line1%0Aline2"},
        {"a@b.c", "قاعدہ", "", "c@d.e", "mailto:a@b.c?subject=%D9%82%D8%A7%D8%B9%D8%AF%DB%81&body=&cc=c%40d.e"},
    };
    for (auto& c : cases) EXPECT_EQ(mailtoLink(c.to, c.subject, c.body, c.cc), c.want);
}

TEST(Platform, HeadlessRunsTraceLinksAndNeverOpenThem) {
    std::string dir = fixture::tempDir("sdl-links");
    TraceLog trace;
    ASSERT_TRUE(trace.open(dir + "/t.txt"));
    int opened = 0;
    SdlPlatform headless(trace, {true, "", dir + "/share"});
    // The comma expression counts the call and returns 0, which stands for success, so a wrongly
    // opened link shows up in the count and not as an exception.
    headless.setOpener([&](const std::string&) { return ++opened, 0; });
    headless.openURL("https://example.com/x", "_blank");
    headless.composeMail("a@b.c", "Hi there", "", "", "", {}, true);
    EXPECT_EQ(opened, 0);

    std::vector<std::string> urls;
    SdlPlatform window(trace, {false, "iOS", dir + "/share"});
    // Takes the place of the real opener: it records the address and reports failure for one
    // containing "fail", which openURL() must turn into an exception.
    window.setOpener([&](const std::string& u) {
        urls.push_back(u);
        return u.find("fail") != std::string::npos ? -1 : 0;
    });
    window.composeMail("a@b.c", "Hi there", "", "", "", {}, true);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], "mailto:a@b.c?subject=Hi%20there&body=");
    EXPECT_THROW(window.openURL("https://fail.example.com", "_blank"), std::runtime_error);
    EXPECT_EQ(window.platform(), "iOS");

    std::string t = readFile(dir + "/t.txt");
    EXPECT_NE(t.find("link https://example.com/x _blank (headless: not opened)"), std::string::npos) << t;
    EXPECT_NE(t.find("mail (desktop: a mailto: link) mailto:a@b.c?subject=Hi%20there&body= html"), std::string::npos)
        << t;
    EXPECT_NE(t.find("failed"), std::string::npos) << t;
    fs::remove_all(dir);
}

TEST(Platform, ShareWritesTextPictureAndLinkToTheShareFolder) {
    std::string dir = fixture::tempDir("sdl-share");
    SDL_InitSubSystem(SDL_INIT_VIDEO);  // the clipboard; the dummy driver may have none
    TraceLog trace;
    ASSERT_TRUE(trace.open(dir + "/t.txt"));
    SdlPlatform p(trace, {true, "", dir + "/share"});
    auto pic = std::make_shared<BitmapData>(4, 2, 0xFF112233);
    p.share("Tiravel with Audio — قاعدہ", pic, "https://play.google.com/store/apps/details?id=x");
    // Without a picture or a link the share still takes the next number, but writes only the text
    // file.
    p.share("again", nullptr, "");
    EXPECT_EQ(readFile(dir + "/share/share-1.txt"),
              "Tiravel with Audio — قاعدہ\nhttps://play.google.com/store/apps/details?id=x\n");
    SDL_Surface* s = IMG_Load((dir + "/share/share-1.png").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 4);
    EXPECT_EQ(s->h, 2);
    SDL_FreeSurface(s);
    EXPECT_TRUE(fs::exists(dir + "/share/share-2.txt"));
    EXPECT_FALSE(fs::exists(dir + "/share/share-2.png"));
    std::string t = readFile(dir + "/t.txt");
    EXPECT_NE(t.find("share (desktop: no share sheet)"), std::string::npos) << t;
    EXPECT_NE(t.find("picture 4x2"), std::string::npos) << t;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    fs::remove_all(dir);
}

TEST(Platform, ShareNeverWritesThroughALinkInTheShareFolder) {
    std::string dir = fixture::tempDir("sdl-share-link");
    fs::path share = fs::path(dir) / "share", outside = fs::path(dir) / "outside";
    fs::create_directories(share);
    fs::create_directories(outside);
    e2e::writeFile(outside / "victim.png", "keep me");
    // fs::exists() follows links and says false for a dangling one, so a check by it alone would
    // take share-1.txt as free, and writing there would create the file outside the folder.
    fs::create_symlink(outside / "made-by-share.txt", share / "share-1.txt");  // dangling
    // Here only the picture's name is taken. Number 1 is blocked by its text and number 2 by its
    // picture, so the share must land whole on number 3.
    fs::create_symlink(outside / "victim.png", share / "share-2.png");
    TraceLog trace;
    SdlPlatform p(trace, {true, "", share.string()});
    p.share("text", std::make_shared<BitmapData>(4, 2, 0xFF112233), "https://example.org/x");
    EXPECT_FALSE(fs::exists(outside / "made-by-share.txt"));
    EXPECT_EQ(readFile(outside / "victim.png"), "keep me");
    EXPECT_FALSE(fs::exists(share / "share-2.txt")) << "a number is used for both files or neither";
    EXPECT_EQ(readFile(share / "share-3.txt"), "text\nhttps://example.org/x\n");
    // symlink_status() does not follow links, so this proves that the picture is a real file in
    // the share folder.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(share / "share-3.png")));
    fs::remove_all(dir);
}

// On a full disk a share keeps nothing, neither a text without its picture
// nor a picture without its text, and says so.
TEST(Platform, AShareThatCannotBeWrittenWholeLeavesNothing) {
    std::string dir = fixture::tempDir("sdl-share-full");
    fs::path share = fs::path(dir) / "share";
    fs::create_directories(share);
    auto noise = std::make_shared<BitmapData>(64, 64, 0);
    // Multiplying by a large odd constant and keeping the low 32 bits scatters the colours, so PNG
    // compression cannot shrink the 4096 pixels to almost nothing; the OR makes each pixel opaque.
    for (size_t i = 0; i < noise->pixels.size(); ++i) noise->pixels[i] = 0xFF000000u | unsigned(i * 2654435761u);
    const struct {
        const char* what;
        std::string text;
        std::shared_ptr<BitmapData> picture;
    } cases[] = {
        {"the text", std::string(4000, 't'), std::make_shared<BitmapData>(4, 2, 0xFF112233)},
        {"the picture", "short", noise},
        {"a text alone", std::string(4000, 't'), nullptr},
    };
    TraceLog trace;
    ASSERT_TRUE(trace.open(dir + "/t.txt"));
    SdlPlatform p(trace, {true, "", share.string()});
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string said;
        {
            // The full disk lasts only for this block, so that the checks and whatever the test
            // framework writes run with the disk back to normal.
            fixture::DiskFull full;
            ::testing::internal::CaptureStderr();
            p.share(c.text, c.picture, "https://example.org/x");
            said = ::testing::internal::GetCapturedStderr();
        }
        // The streamed message is evaluated only when the check fails, that is when the folder has
        // an entry; dereferencing the iterator of an empty folder would be undefined.
        EXPECT_TRUE(fs::is_empty(share)) << "left behind: " << fs::directory_iterator(share)->path();
        EXPECT_NE(said.find("cannot write the share"), std::string::npos) << said;
    }
    fs::remove_all(dir);
}

TEST(Rating, AStoredLaunchCountOutOfRangeIsResetOrCapped) {
    std::string dir = fixture::tempDir("sdl-rating-count");
    SharedObject::setDirectory(dir);
    TraceLog trace;
    FakePlatform platform;
    const int cap = DesktopRating::kMaxLaunches;
    // A whole number too large is capped, while a negative, a floating-point or a text value
    // restarts from zero. The launch being counted then makes it 1, just as a good 3 becomes 4.
    struct Case {
        const char* stored;
        int after;
    } cases[] = {
        {"3", 4},     {"2147483647", cap}, {"9223372036854775807", cap}, {"18446744073709551615", cap},
        {"1e300", 1}, {"-5", 1},           {"-9223372036854775808", 1},  {"\"7\"", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.stored);
        e2e::writeFile(fs::path(dir) / "tiravel_rating.json", std::string("{\"launches\": ") + c.stored + "}");
        // SharedObject keeps loaded stores in a static cache; without the reset the value of the
        // previous case would be used instead of the file just written.
        SharedObject::resetCache();
        DesktopRating r(platform, trace, {});
        r.applicationLaunched();
        EXPECT_EQ(r.launches(), c.after);
        // Dropping the cache again forces a read from disk, which shows that applicationLaunched()
        // saved the corrected count and did not only hold it in memory.
        SharedObject::resetCache();
        EXPECT_EQ(SharedObject::getLocal("tiravel_rating")->data["launches"], c.after);
    }
    SharedObject::resetCache();
    SharedObject::setDirectory("");
    fs::remove_all(dir);
}

TEST(Rating, PromptsAtTheLaunchThresholdThenAfterTheReminderDays) {
    std::string dir = fixture::tempDir("sdl-rating");
    SharedObject::resetCache();
    SharedObject::setDirectory(dir);
    TraceLog trace;
    double day = 86400, now = 1000 * day;
    FakePlatform platform;
    RatingOptions opt;
    // The clock is in seconds and captured by reference, so adding days to `now` reaches each
    // DesktopRating made from these options.
    opt.nowSeconds = [&] { return now; };
    // Each turn builds a new DesktopRating with an empty cache, so the launch count and the time
    // of the last prompt can carry over only through the stored file. The result is the total of
    // links opened since the test began, not those of this call.
    auto launch = [&](int times) {
        for (int i = 0; i < times; ++i) {
            SharedObject::resetCache();  // each launch is a new run of the app
            DesktopRating r(platform, trace, opt);
            r.setApplicationId("Android", "com.example.tiravel");
            r.setLaunchesUntilPrompt(5);
            r.setDaysUntilReminder(7);
            r.applicationLaunched();
        }
        return platform.callsOf("openURL").size();
    };
    EXPECT_EQ(launch(4), 0u);
    EXPECT_EQ(launch(1), 1u);  // the fifth launch
    EXPECT_EQ(platform.callsOf("openURL")[0].args[0],
              "https://play.google.com/store/apps/details?id=com.example.tiravel");
    now += 3 * day;
    EXPECT_EQ(launch(3), 1u);  // within the reminder days: no prompt
    now += 5 * day;
    // 3 + 5 days have passed since the prompt, more than the 7 set, so the very next launch
    // prompts again without another five launches.
    EXPECT_EQ(launch(1), 2u);  // eight days on

    platform.platformName = "iOS";
    // No launch is counted and no threshold set on this object, so the link can come only from the
    // direct call. The iOS id is put into an App Store address instead of a Google Play one.
    DesktopRating ios(platform, trace, opt);
    ios.setApplicationId("iOS", "1234567890");
    ios.showRatingDialog();  // on demand, whatever the counts
    EXPECT_EQ(platform.callsOf("openURL").back().args[0], "https://apps.apple.com/app/id1234567890");
    SharedObject::resetCache();
    fs::remove_all(dir);
}

/*
 * Checks the reading of the program's command line: parseCommandLine gets a list of arguments,
 * fills a CommandLine and returns true, or returns false with a message for the user. Good lines
 * are checked field by field and bad ones by a part of their message. The rule for the debug value
 * stands apart in debugAskedBy and is tested on its own.
 */
#include <gtest/gtest.h>

#include "CommandLine.h"

namespace {

using app::CommandLine;
using app::parseCommandLine;

TEST(CommandLine, GoodLinesAreRead) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(
        parseCommandLine({"--headless", "run.script", "--shots",    "shots",   "--trace",  "t.trace",     "--timing",
                          "t.timing",   "--store",    "st",         "--share", "sh",       "--audio-out", "o.wav",
                          "--content",  "pack",       "--platform", "iOS",     "--window", "50x10000",    "--debug"},
                         c, error))
        << error;
    EXPECT_TRUE(c.headless());
    EXPECT_EQ(c.script, "run.script");
    EXPECT_EQ(c.shots, "shots");
    EXPECT_EQ(c.tracePath, "t.trace");
    EXPECT_EQ(c.timing, "t.timing");
    EXPECT_EQ(c.storeDir, "st");
    EXPECT_EQ(c.shareDir, "sh");
    EXPECT_EQ(c.audioOut, "o.wav");
    EXPECT_EQ(c.content, "pack");
    EXPECT_EQ(c.platform, "iOS");
    EXPECT_EQ(c.windowW, 50);
    EXPECT_EQ(c.windowH, 10000);
    EXPECT_TRUE(c.debug);

    // The same object is parsed into again, so this also shows that values of the earlier line do
    // not linger. A window width of 0 means no size was given.
    ASSERT_TRUE(parseCommandLine({}, c, error));
    EXPECT_FALSE(c.headless());
    EXPECT_EQ(c.windowW, 0);
    EXPECT_FALSE(c.debug);
    // --help wins over whatever follows it, even a bad option.
    ASSERT_TRUE(parseCommandLine({"--help", "--bogus"}, c, error));
    EXPECT_TRUE(c.help);
}

TEST(CommandLine, EachRefusalNamesWhatTheOptionTakes) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The sizes fail just past a limit (49) or by shape (450x800x2, refused whole). An empty value
    // counts as a missing one.
    const Case cases[] = {
        {{"--window", "100000x100000"}, "--window takes WIDTHxHEIGHT, each side from 50 to 10000, not '100000x100000'"},
        {{"--window", "49x800"}, "each side from 50 to 10000"},
        {{"--window", "450x800x2"}, "not '450x800x2'"},
        {{"--window", "450"}, "--window takes WIDTHxHEIGHT"},
        {{"--window"}, "--window needs a value: WIDTHxHEIGHT"},
        {{"--platform", "Windows"}, "--platform takes iOS or Android, not 'Windows'"},
        {{"--trace"}, "--trace needs a value: a file"},
        {{"--headless", ""}, "--headless needs a value: a script file"},
        {{"--audio-out", "o.wav"}, "--audio-out needs --headless"},
        {{"--timing", "t.timing"}, "--timing needs --headless"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
    };
    for (const auto& c : cases) {
        CommandLine line;
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, line, error)) << c.args[0];
        // Looks for a part of the message only, so the wording around it may change.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(CommandLine, DebugIsAskedByAnyValueButEmptyOrZero) {
    EXPECT_FALSE(app::debugAskedBy(nullptr));
    EXPECT_FALSE(app::debugAskedBy(""));
    EXPECT_FALSE(app::debugAskedBy("0"));
    EXPECT_TRUE(app::debugAskedBy("1"));
    EXPECT_TRUE(app::debugAskedBy("yes"));
}

}  // namespace

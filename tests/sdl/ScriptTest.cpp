// The headless input script: what each line means, and lines refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "headless/Script.h"

namespace fs = std::filesystem;
using rt::headless::Command;
using rt::headless::parseScript;
using rt::headless::ScriptError;

// One script holds every command kind, so the checks below index the parsed list by position:
// comments and blank lines add no entry, and the 13 lines give 11 commands.
TEST(Script, ReadsEveryCommandSkippingCommentsAndBlankLines) {
    auto cmds = parseScript(
        "# a comment\n"
        "tap 375 600\n"
        "\n"
        "  press 1.5 2\n"
        "move 3 4\r\n"
        "release 5 6\n"
        "drag 10 20 300 20 250\n"
        "wait 1000\n"
        "type 12 ab\n"
        "key 13\n"
        "key Backspace   # a trailing comment\n"
        "shot start\t# another\n"
        "shot sub/page#2.png\n");
    // A fatal check, since indexing a shorter list below would be undefined behaviour.
    ASSERT_EQ(cmds.size(), 11u);
    EXPECT_EQ(cmds[0].kind, Command::Tap);
    EXPECT_EQ(cmds[0].a[0], 375);
    EXPECT_EQ(cmds[0].a[1], 600);
    EXPECT_EQ(cmds[0].line, 2);
    EXPECT_EQ(cmds[1].kind, Command::Press);
    EXPECT_EQ(cmds[1].a[0], 1.5);
    EXPECT_EQ(cmds[2].kind, Command::Move);
    EXPECT_EQ(cmds[3].kind, Command::Release);
    EXPECT_EQ(cmds[4].kind, Command::Drag);
    // A drag holds two points, then its duration in milliseconds: 10,20 to 300,20 over 250.
    EXPECT_EQ(cmds[4].a[2], 300);
    EXPECT_EQ(cmds[4].a[4], 250);
    EXPECT_EQ(cmds[5].kind, Command::Wait);
    EXPECT_EQ(cmds[6].kind, Command::Type);
    // The rest of the line is kept as text, inner space included, even when it starts with digits.
    EXPECT_EQ(cmds[6].text, "12 ab");
    EXPECT_EQ(cmds[7].code, 13u);
    // A key may be given by number or by name; Backspace becomes code 8 once the trailing comment
    // is cut.
    EXPECT_EQ(cmds[8].code, 8u);
    // A missing .png is added, and a tab before # starts a comment just as a space does.
    EXPECT_EQ(cmds[9].text, "start.png");
    // A # inside a word belongs to the word, and an existing .png is not doubled.
    EXPECT_EQ(cmds[10].text, "sub/page#2.png");
}

TEST(Script, RefusesBadLinesNamingTheLine) {
    struct Bad {
        const char* text;
        // A fragment of the expected message, so the rest of the wording can change freely.
        const char* says;
    } bad[] = {
        {"tap 1\n", "expects 2 numbers"},
        {"tap 1 2 3\n", "too many numbers"},
        {"tap one 2\n", "not a number"},
        {"wait -5\n", "negative"},
        {"jump 1 2\n", "unknown command"},
        {"key Hyper\n", "not a key code"},
        {"type\n", "no text"},
        {"shot /tmp/x.png\n", "inside the shots folder"},
        {"shot ../x.png\n", "inside the shots folder"},
        {"shot a/../../x.png\n", "inside the shots folder"},
        {"wait nan\n", "not a number"},
        {"tap 3000000000 5\n", "outside -100000..100000"},
        {"tap 1e308 5\n", "outside -100000..100000"},
        {"move 5 -100001\n", "outside -100000..100000"},
        {"drag 1e300 5 -1e300 5 100\n", "outside -100000..100000"},
        {"drag 1 5 1 5 1e15\n", "beyond a day (8.64e+07 ms)"},
        {"wait 1e15\n", "beyond a day (8.64e+07 ms)"},
        {"tap 1 2#3\n", "not a number"},
        {"tap 0x10 5\n", "not a number '0x10'"},
        {"tap 0x1p3 5\n", "not a number"},
        {"wait inf\n", "not a number"},
        {"wait +-5\n", "not a number"},
    };
    for (auto& b : bad) {
        try {
            parseScript(std::string("wait 10\n") + b.text, "s.txt");
            // Without this, a line that parses would pass the test unnoticed.
            ADD_FAILURE() << "accepted: " << b.text;
        } catch (const ScriptError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("s.txt:2:"), std::string::npos) << m;
            EXPECT_NE(m.find(b.says), std::string::npos) << m;
        }
    }
}

TEST(Script, ReadsDecimalNumbersWithASign) {
    // Covers a leading plus, an exponent (2e3 is 2000) and a point with no digit before or after
    // it.
    auto cmds = parseScript("tap +1.5 -2\nwait 2e3\ntap .5 5.\n");
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].a[0], 1.5);
    EXPECT_EQ(cmds[0].a[1], -2);
    EXPECT_EQ(cmds[1].a[0], 2000);
    EXPECT_EQ(cmds[2].a[0], 0.5);
}

// A refused line is shown once, cut short, with its control bytes escaped, so
// a huge line cannot flood the terminal and a NUL byte cannot end the message.
TEST(Script, ARefusedLineIsShownOnceShortAndPrintable) {
    // 10 << 20 is 10485760 bytes; "tap 1 " in front makes 10485766, so the reported size leaves
    // out the newline.
    const std::string huge(10u << 20, 'x');
    const struct {
        // A std::string with an explicit length of 11, because a plain literal would end at the
        // NUL.
        std::string text;
        const char* shows;
    } cases[] = {
        {huge + "\n", "xxxx... (10485760 bytes)"},
        {"tap 1 " + huge + "\n", "... (10485766 bytes)"},
        {std::string("tap 1 2\0 3\n", 11), "tap 1 2\\x00 3"},
        {"jump\x1b[2J\n", "jump\\x1B[2J"},
    };
    for (auto& c : cases) {
        try {
            parseScript(c.text, "s.txt");
            // Cut to 40 characters so that a failure does not itself print ten megabytes.
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 40);
        } catch (const ScriptError& e) {
            std::string m = e.what();
            EXPECT_LT(m.size(), 300u) << m.substr(0, 300);
            EXPECT_EQ(m.find('\0'), std::string::npos);
            EXPECT_EQ(m.find('\x1b'), std::string::npos);
            // For the NUL case the wanted text goes on after \x00, which shows that the message
            // was not ended there.
            EXPECT_NE(m.find(c.shows), std::string::npos) << m;
        }
    }
}

// Only a regular file of a sane size is read as a script; a FIFO with no
// writer, a device or a huge file is refused at once rather than blocking or
// filling the memory.
TEST(Script, OnlyARegularFileOfASaneSizeIsRead) {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tiravel-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    // The link is judged by its target, a device whose reading never ends.
    fs::create_symlink("/dev/zero", dir / "zero");
    {
        // The inner scope closes the stream, so the whole file is on disk before it is loaded.
        std::ofstream big(dir / "big", std::ios::binary);
        big << "wait 1\n";
        // Seeking to the limit and writing one byte makes the file one byte too large without
        // writing the bytes between. Its first line is valid, so only the size can be the reason
        // for refusal.
        big.seekp(std::streamoff(rt::headless::kMaxScriptBytes));
        big << "\n";
    }
    std::ofstream(dir / "fine") << "wait 1\n";
    const struct {
        // An empty name leaves the path at the folder itself; "none" is never created.
        const char* name;
        const char* says;
    } cases[] = {
        {"fifo", "not a regular file"},
        {"zero", "not a regular file"},
        {"big", "larger than"},
        {"none", "does not exist"},
        {"", "is a folder"},
    };
    for (auto& c : cases) {
        try {
            rt::headless::loadScript((dir / c.name).string());
            ADD_FAILURE() << "read: " << c.name;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // The ordinary file must still load, or a loader refusing everything would pass the cases
    // above.
    EXPECT_EQ(rt::headless::loadScript((dir / "fine").string()).size(), 1u);
    fs::remove_all(dir);
}

/*
 * Checks that SharedObject keeps a JSON object per name in a folder, and that neither a failed
 * write nor a damaged file costs the user more than it must. Data is changed in memory and reaches
 * the disk with flush(), which writes a temp file beside the real one and renames it into place.
 * Because getLocal() returns the cached object for a known name, the tests call reopen() to see
 * what is really on disk. Folder, fault hook and cache are static, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <sys/stat.h>

#include "DiskFull.h"
#include "Fixture.h"
#include "core/SharedObject.h"

namespace fs = std::filesystem;
using rt::SharedObject;
using Step = SharedObject::FlushStep;

namespace {

// Reads in binary so that contents compare byte for byte; a file that cannot be opened reads as an
// empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A store folder of its own per test, no runtime, no faults, a cold cache.
class Store : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fixture::tempDir("store");
        SharedObject::setDirectory(dir);
        SharedObject::setFaultHook({});
        SharedObject::resetCache();
    }
    void TearDown() override {
        SharedObject::setFaultHook({});
        SharedObject::resetCache();
        SharedObject::setDirectory("");
        // With the error code remove_all() reports a failure instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The store as a restarted app would read it.
    std::shared_ptr<SharedObject> reopen(const std::string& name = "tiravel_free1") {
        // Without this getLocal() would hand back the object in memory and the file would never be
        // read.
        SharedObject::resetCache();
        return SharedObject::getLocal(name);
    }
    // Sorted because directory iteration has no fixed order. Comparing the full list also catches
    // leftover temp files and files set aside.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string dir;
};

}  // namespace

TEST_F(Store, RoundTripsValuesAcrossARestart) {
    auto so = SharedObject::getLocal("tiravel_free1");
    ASSERT_TRUE(so);
    EXPECT_TRUE(so->data.is_object());
    EXPECT_TRUE(so->data.empty());
    so->data["lang"] = "urdu";
    so->data["arrBookMe"] = {false, true, false};
    so->data["LOOPING"] = true;
    ASSERT_TRUE(so->flush());
    EXPECT_EQ(SharedObject::getLocal("tiravel_free1"), so) << "one object per name";

    auto again = reopen();
    // The first object is still held here, so a different pointer proves that the data below was
    // read from the file.
    ASSERT_NE(again, so);
    EXPECT_EQ(again->data, so->data);
    EXPECT_EQ(files(), std::vector<std::string>{"tiravel_free1.json"}) << "no temp file left behind";
}

TEST_F(Store, UsesTheRuntimeStoreFolderWhenARuntimeIsCurrent) {
    fixture::PackBuilder b;
    b.clip("Root");
    fixture::TestRuntime t(b.pack, "store-rt");
    // Makes the runtime current; from then on its store folder takes precedence over the one given
    // to setDirectory().
    t.make();
    auto so = SharedObject::getLocal("prefs");
    so->data["k"] = 1;
    ASSERT_TRUE(so->flush());
    EXPECT_TRUE(fs::exists(fs::path(t.storeDir) / "prefs.json"));
    EXPECT_FALSE(fs::exists(fs::path(dir) / "prefs.json"));
}

TEST_F(Store, AFailedFlushAtAnyStepLeavesTheOldContentsReadable) {
    struct Case {
        Step step;
        // Up to and including a failed rename the real name still leads to the old file. Syncing
        // the folder comes after the rename, so there flush() reports failure although the new
        // contents are already readable.
        bool newContentsInPlace;  // the rename happened before the failure
    };
    const Case cases[] = {
        {Step::OpenTemp, false}, {Step::Write, false},  {Step::Sync, false},
        {Step::Close, false},    {Step::Rename, false}, {Step::SyncDir, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.step));
        SharedObject::setFaultHook({});
        auto so = reopen();
        so->clear();
        so->data["lang"] = "arabic";
        // A second value beside "lang": both are changed before the failing flush, so a mixture of
        // old and new contents would show.
        so->data["arrBookMe"] = std::vector<bool>(93, false);
        ASSERT_TRUE(so->flush());

        Step failing = c.step;
        // The hook is asked at each step of the flush, and returning true makes that step fail.
        SharedObject::setFaultHook([failing](Step s) { return s == failing; });
        so->data["lang"] = "hindi";
        so->data["arrBookMe"][7] = true;
        EXPECT_FALSE(so->flush());

        // Taken out before reopening, so the reading and the later flush run without faults.
        SharedObject::setFaultHook({});
        auto after = reopen();
        ASSERT_TRUE(after->data.is_object());
        EXPECT_EQ(after->data["lang"], c.newContentsInPlace ? "hindi" : "arabic");
        EXPECT_EQ(after->data["arrBookMe"][7], c.newContentsInPlace);
        // A failed flush must not leave behind a file that the next start would take for damaged
        // and set aside.
        for (auto& f : files()) EXPECT_EQ(f.find("corrupt"), std::string::npos) << f;

        // The next flush goes through over whatever the crash left.
        after->data["lang"] = "latin";
        ASSERT_TRUE(after->flush());
        EXPECT_EQ(reopen()->data["lang"], "latin");
    }
}

TEST_F(Store, ATornTempFileFromACrashIsIgnored) {
    auto so = SharedObject::getLocal("tiravel_free1");
    so->data["lang"] = "arabic";
    ASSERT_TRUE(so->flush());
    // A fault in Write stops partway and leaves the temp file behind, as a crash would. It is
    // shorter than the 4096 characters of the value alone, and reopening must not pick it up.
    SharedObject::setFaultHook([](Step s) { return s == Step::Write; });
    so->data["lang"] = std::string(4096, 'x');
    EXPECT_FALSE(so->flush());
    SharedObject::setFaultHook({});
    auto tmp = fs::path(dir) / "tiravel_free1.json.tmp";
    ASSERT_TRUE(fs::exists(tmp));
    EXPECT_LT(slurp(tmp).size(), 4096u) << "the crash is simulated mid-write";
    EXPECT_EQ(reopen()->data["lang"], "arabic");
}

TEST_F(Store, AFlushNeverWritesThroughALinkPlantedAtTheTempName) {
    auto outside = fs::path(fixture::tempDir("store-outside"));
    auto victim = outside / "victim.txt";
    spit(victim, "keep me");
    auto tmp = fs::path(dir) / "tiravel_free1.json.tmp";
    // One target exists and would be overwritten through the link; the other does not and would be
    // created through it. Both must stay as they were.
    for (auto target : {victim, outside / "not-there.txt"}) {
        SCOPED_TRACE(target.string());
        // This throws if the name is taken, so the second round also depends on the first flush
        // having left no temp file.
        fs::create_symlink(target, tmp);
        auto so = reopen();
        so->data["lang"] = "hindi";
        ASSERT_TRUE(so->flush());
        EXPECT_EQ(slurp(victim), "keep me");
        EXPECT_FALSE(fs::exists(outside / "not-there.txt"));
        auto stored = fs::path(dir) / "tiravel_free1.json";
        EXPECT_FALSE(fs::is_symlink(stored));
        EXPECT_EQ(reopen()->data["lang"], "hindi");
        EXPECT_EQ(files(), std::vector<std::string>{"tiravel_free1.json"});
    }
    fs::remove_all(outside);
}

TEST_F(Store, AnUnreadableFileIsKeptAsideAndReadsEmpty) {
    // Among these are JSON cut off in the middle and valid JSON that is not an object, which is
    // refused as well. The byte string needs its length given, since it starts with a zero byte
    // that would otherwise end it.
    const std::string bad[] = {"{\"lang\": \"ur", "[1, 2, 3]", "\"just text\"", std::string("\x00\xff\xfe", 3), ""};
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        // With the first number already taken, the bad file must be set aside under the next free
        // one, corrupt-2.
        spit(fs::path(dir) / "tiravel_free1.json.corrupt-1", "older");
        spit(fs::path(dir) / "tiravel_free1.json", text);

        auto so = reopen();
        ASSERT_TRUE(so);
        EXPECT_TRUE(so->data.is_object());
        EXPECT_TRUE(so->data.empty());
        EXPECT_FALSE(fs::exists(fs::path(dir) / "tiravel_free1.json"));
        EXPECT_EQ(slurp(fs::path(dir) / "tiravel_free1.json.corrupt-1"), "older") << "never overwritten";
        EXPECT_EQ(slurp(fs::path(dir) / "tiravel_free1.json.corrupt-2"), text);

        so->data["lang"] = "latin";
        ASSERT_TRUE(so->flush());
        EXPECT_EQ(reopen()->data["lang"], "latin");
    }
}

TEST_F(Store, ADirectoryInPlaceOfTheFileIsMovedAside) {
    // The folder has something in it, so it cannot be handled like an empty one; it is moved aside
    // whole and the name is free for the flush.
    fs::create_directories(fs::path(dir) / "tiravel_free1.json" / "inner");
    auto so = reopen();
    ASSERT_TRUE(so);
    EXPECT_TRUE(so->data.empty());
    EXPECT_TRUE(fs::is_directory(fs::path(dir) / "tiravel_free1.json.corrupt-1"));
    so->data["k"] = 1;
    EXPECT_TRUE(so->flush());
}

TEST_F(Store, NamesCannotReachOutsideTheFolder) {
    const std::string inner = (fs::path(dir) / "inner").string();
    fs::create_directories(inner);
    // The store sits one level below the test's folder, so a name such as "../x" that got out
    // would leave a file where files() sees it.
    SharedObject::setDirectory(inner);
    // The last name carries a zero byte, so its length is given explicitly; as a plain C string it
    // would be just "x".
    const std::string names[] = {"../x", "..", ".", "a/b", "/etc/passwd", "..\\x", std::string("x\0y", 3)};
    std::set<std::string> seen;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto so = SharedObject::getLocal(name);
        ASSERT_TRUE(so);
        so->data["name"] = name;
        ASSERT_TRUE(so->flush());
        fs::path p(so->path());
        // Both sides are resolved first, so ".." parts or a linked temp folder cannot distort the
        // comparison.
        EXPECT_EQ(fs::weakly_canonical(p).parent_path(), fs::weakly_canonical(inner));
        // insert() tells whether the file name is new. Replacing bad characters alone could map
        // "../x" and "..\x" to the same file, and one store would then overwrite the other.
        EXPECT_TRUE(seen.insert(p.filename().string()).second) << "two names share a file";
        EXPECT_EQ(reopen(name)->data["name"], name);
    }
    // Nothing but the inner folder was written beside it.
    EXPECT_EQ(files(), std::vector<std::string>{"inner"});
    EXPECT_EQ(SharedObject::getLocal(""), nullptr);
}

TEST_F(Store, FlushRefusesWhatCouldNotBeReadBackAndNeverThrows) {
    auto so = SharedObject::getLocal("tiravel_free1");
    so->data["lang"] = "arabic";
    ASSERT_TRUE(so->flush());
    so->data = nlohmann::json::array({1, 2});
    EXPECT_FALSE(so->flush()) << "a non-object would read back as a corrupt store";
    // The JSON library throws by default when it dumps invalid UTF-8. flush() has to cope and
    // still write; the value must come back as a string, though not necessarily with the same
    // bytes.
    so->data = nlohmann::json::object({{"lang", std::string("\xff\xfe bad utf-8")}});
    EXPECT_NO_THROW(EXPECT_TRUE(so->flush()));
    EXPECT_TRUE(reopen()->data["lang"].is_string());
}

TEST_F(Store, ClearEmptiesTheStoreAndItsFile) {
    auto so = SharedObject::getLocal("tiravel_free1");
    so->data["lang"] = "arabic";
    ASSERT_TRUE(so->flush());
    // No flush() follows: clear() removes the file itself, so the reopened store is empty and the
    // folder too.
    so->clear();
    EXPECT_TRUE(so->data.empty());
    EXPECT_TRUE(reopen()->data.empty());
    EXPECT_TRUE(files().empty());
}

TEST_F(Store, WithoutAFolderTheStoreLivesInMemoryAndFlushFails) {
    SharedObject::setDirectory("");
    auto so = SharedObject::getLocal("tiravel_free1");
    ASSERT_TRUE(so);
    so->data["lang"] = "arabic";
    EXPECT_FALSE(so->flush());
    // The value comes from the cached object, since nothing could be written.
    EXPECT_EQ(SharedObject::getLocal("tiravel_free1")->data["lang"], "arabic");
}

// Each of these once crashed a start (a deep file, dumped recursively at the
// next flush), blocked it (a FIFO) or filled the memory (a link to
// /dev/zero); each is now kept aside like any bad file, and the app goes on.
TEST_F(Store, AFileTooDeepTooLargeOrNotRegularIsKeptAsideAndTheStoreWorks) {
    auto file = fs::path(dir) / "tiravel_free1.json";
    const size_t deep = 100000;
    // Each row puts something bad at the store's file name and gives a phrase that the message on
    // stderr must contain.
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* says;
    } cases[] = {
        {"deep array in an object",
         [&] { spit(file, "{\"a\": " + std::string(deep, '[') + std::string(deep, ']') + "}"); }, "deeper than"},
        {"deep objects",
         [&] {
             std::string t;
             // Opens one object inside another, 100000 levels deep, around the single value 1.
             for (size_t i = 0; i < deep; ++i) t += "{\"a\":";
             spit(file, t + "1" + std::string(deep, '}'));
         },
         "deeper than"},
        {"too large", [&] { spit(file, "{\"a\": \"" + std::string(SharedObject::kMaxFileBytes, 'x') + "\"}"); },
         "larger than"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "not a regular file"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the round before set aside, so that corrupt-1 is free again and can be
        // checked by name.
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        c.make();
        ::testing::internal::CaptureStderr();
        auto so = reopen();
        std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(so);
        EXPECT_TRUE(so->data.empty());
        // The message must name the file as well as the reason, so that it can be found.
        EXPECT_NE(said.find(file.string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // symlink_status() looks at the entry itself, so the link to /dev/zero is checked as a
        // link and not followed to the device.
        EXPECT_TRUE(fs::exists(fs::symlink_status(fs::path(dir) / "tiravel_free1.json.corrupt-1")));
        so->data["lang"] = "urdu";
        ASSERT_TRUE(so->flush());
        EXPECT_EQ(reopen()->data["lang"], "urdu");
    }
    // Nesting up to the bound is kept.
    spit(file, "{\"a\": " + std::string(SharedObject::kMaxDepth - 1, '[') +
                   std::string(SharedObject::kMaxDepth - 1, ']') + "}");
    // The outer object is one level and the arrays add kMaxDepth - 1, so this file lies exactly on
    // the limit and must still be read.
    EXPECT_TRUE(reopen()->data.contains("a"));
}

TEST_F(Store, AFolderAtTheTempNameIsRemovedAndTheFlushGoesThrough) {
    // The folder is not empty, so getting it out of the way takes a recursive removal.
    fs::create_directories(fs::path(dir) / "tiravel_free1.json.tmp" / "inner");
    spit(fs::path(dir) / "tiravel_free1.json.tmp" / "inner" / "f", "x");
    auto so = SharedObject::getLocal("tiravel_free1");
    so->data["lang"] = "hindi";
    ASSERT_TRUE(so->flush());
    EXPECT_EQ(reopen()->data["lang"], "hindi");
    EXPECT_EQ(files(), std::vector<std::string>{"tiravel_free1.json"});
}

TEST_F(Store, AFlushOnAFullDiskFailsSaysSoAndKeepsTheOldContents) {
    auto so = SharedObject::getLocal("tiravel_free1");
    so->data["lang"] = "urdu";
    ASSERT_TRUE(so->flush());
    // Much larger than the stored value, so the flush has real data to write when the disk refuses
    // it.
    so->data["lang"] = std::string(8000, 'x');
    bool flushed;
    std::string said;
    {
        // Lives only in this block, together with the captured stderr; the checks below run after
        // it has ended.
        fixture::DiskFull full;
        ::testing::internal::CaptureStderr();
        flushed = so->flush();
        said = ::testing::internal::GetCapturedStderr();
    }
    EXPECT_FALSE(flushed);
    EXPECT_NE(said.find("cannot write the store file"), std::string::npos) << said;
    EXPECT_EQ(reopen()->data["lang"], "urdu");
    // Unlike the simulated crash in the torn temp file test, the process goes on after this
    // failure, so flush() must clean up its own temp file.
    EXPECT_EQ(files(), std::vector<std::string>{"tiravel_free1.json"}) << "no temp file left";
}

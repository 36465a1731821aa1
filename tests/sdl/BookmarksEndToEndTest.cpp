// End to end: the real program, headless on the built book, marks three pages
// (by the ribbon, after toolbar moves and a jump through the go-to-page
// dialog), is started again on the same store, and finds its marks: the list
// shows them and opening the last row shows that page with a red ribbon.
//
// The taps follow the book's layout: the play button of the start screen, the
// toolbar's next and page buttons, the ribbon and list button under the top
// bar, the rows of the list window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

const char* kMarkScript = R"(# start screen: play
wait 200
tap 375 830
wait 300
# page 2 (toolbar next), marked by the ribbon
tap 67 1260
wait 100
tap 682 177
wait 100
# page 4
tap 67 1260
wait 100
tap 67 1260
wait 100
tap 682 177
wait 100
# page 40 through the go-to-page dialog, with Enter
tap 190 1260
wait 100
tap 375 510
type 40
key Enter
wait 200
tap 682 177
wait 200
)";

const char* kCheckScript = R"(wait 200
tap 375 830
wait 300
# the list, then its third row (page 40)
tap 560 166
wait 200
shot list.png
tap 441 533
wait 200
shot page40.png
)";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Program {
    fs::path dir;
    fs::path exe = fs::path(TIRAVEL_BINARY_DIR) / "tiravel";
    fs::path pack = fs::path(TIRAVEL_BINARY_DIR) / "pack";

    Program() {
        dir = fs::temp_directory_path() / ("tiravel-bookmarks-e2e-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "store");
        fs::create_directories(dir / "shots");
    }
    ~Program() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    bool available() const { return fs::exists(exe) && fs::exists(pack / "book.json"); }

    // Runs the program on a script; returns its exit status and fills the trace.
    int run(const std::string& name, const std::string& script, std::string& trace) {
        fs::path scriptFile = dir / (name + ".script");
        fs::path traceFile = dir / (name + ".trace");
        std::ofstream(scriptFile) << script;
        std::string cmd = "'" + exe.string() + "' --content '" + pack.string() + "' --headless '" +
                          scriptFile.string() + "' --trace '" + traceFile.string() + "' --store '" +
                          (dir / "store").string() + "' --shots '" + (dir / "shots").string() +
                          "' > '" + (dir / (name + ".out")).string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        trace = readFile(traceFile);
        return status;
    }

    std::vector<int> storedMarks() {
        auto j = nlohmann::json::parse(readFile(dir / "store" / "tiravel_free1.json"), nullptr, false);
        std::vector<int> out;
        if (!j.is_object() || !j["arrBookMe"].is_array()) return {-1};
        for (size_t i = 0; i < j["arrBookMe"].size(); ++i)
            if (j["arrBookMe"][i] == true) out.push_back(int(i));
        out.push_back(int(j["arrBookMe"].size()));  // the length, last
        return out;
    }
};

}  // namespace

TEST(BookmarksEndToEnd, MarksSurviveARestartOfTheProgram) {
    Program p;
    if (!p.available()) GTEST_SKIP() << "the program or the built pack is missing in " << TIRAVEL_BINARY_DIR;

    std::string trace;
    ASSERT_EQ(p.run("mark", kMarkScript, trace), 0) << readFile(p.dir / "mark.out");
    EXPECT_NE(trace.find("frame root.mcCon 40 (goto)"), std::string::npos) << trace;
    EXPECT_EQ(p.storedMarks(), (std::vector<int>{2, 4, 40, 93}));

    ASSERT_EQ(p.run("check", kCheckScript, trace), 0) << readFile(p.dir / "check.out");
    // Opening the row of page 40 moved the pager there, and the ribbon turned red.
    size_t moved = trace.find("frame root.mcCon 40 (goto)");
    ASSERT_NE(moved, std::string::npos) << trace;
    EXPECT_NE(trace.find("frame root.mcCon.mcBookMe.mcBookMark 2 red", moved), std::string::npos) << trace;
    EXPECT_TRUE(fs::exists(p.dir / "shots" / "list.png"));
    EXPECT_EQ(p.storedMarks(), (std::vector<int>{2, 4, 40, 93}));
}

// End to end: the real program, headless on the built book, marks three pages
// (by the ribbon, after toolbar moves and a jump through the go-to-page
// dialog), is started again on the same store, and finds its marks: the list
// shows them and opening the last row shows that page with a red ribbon.
//
// The taps follow the book's layout: the play button of the start screen, the
// toolbar's next and page buttons, the ribbon and list button under the top
// bar, the rows of the list window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Program.h"

namespace fs = std::filesystem;
using e2e::readFile;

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

struct Program {
    e2e::ScratchDir dir{"bookmarks-e2e"};

    Program() {
        fs::create_directories(dir / "store");
        fs::create_directories(dir / "shots");
    }

    // Runs the program on a script, over the same store each time.
    e2e::Run run(const std::string& name, const std::string& script) {
        e2e::Options o;
        o.script = dir / (name + ".script");
        o.trace = dir / (name + ".trace");
        o.store = dir / "store";
        o.shots = dir / "shots";
        e2e::writeFile(o.script, script);
        return e2e::runHeadless(o);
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
    if (!e2e::programAndPackBuilt())
        GTEST_SKIP() << "the program or the built pack is missing in " << TIRAVEL_BINARY_DIR;
    Program p;

    e2e::Run mark = p.run("mark", kMarkScript);
    ASSERT_EQ(mark.status, 0) << mark.output;
    std::string trace = mark.trace;
    EXPECT_NE(trace.find("frame root.mcCon 40 (goto)"), std::string::npos) << trace;
    EXPECT_EQ(p.storedMarks(), (std::vector<int>{2, 4, 40, 93}));

    e2e::Run check = p.run("check", kCheckScript);
    ASSERT_EQ(check.status, 0) << check.output;
    trace = check.trace;
    // Opening the row of page 40 moved the pager there, and the ribbon turned red.
    size_t moved = trace.find("frame root.mcCon 40 (goto)");
    ASSERT_NE(moved, std::string::npos) << trace;
    EXPECT_NE(trace.find("frame root.mcCon.mcBookMe.mcBookMark 2 red", moved), std::string::npos) << trace;
    EXPECT_TRUE(fs::exists(p.dir / "shots" / "list.png"));
    EXPECT_EQ(p.storedMarks(), (std::vector<int>{2, 4, 40, 93}));
}

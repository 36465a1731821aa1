#pragma once
// A small book for the bookmark and go-to-page tests: a root "Tiravel" of 12
// frames (labels "play" and "main") whose main screen holds the 92-frame pager
// mcCon, the toolbar buttons the page moves touch (btnPrev, btnNext, txtPage,
// btnPage) and, on top, the go-to-page dialog mcPageDialog placed hidden. The
// bookmark clip mcBookMe stands on every pager frame with its ribbon, its list
// button and its list window; rows are BarBgBookRow, 80 units high.
//
// Everything is tapped through the runtime's input (press and release at the
// middle of the object on the canvas), so hidden or covered controls take no tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppFixture.h"
#include "Constants.h"
#include "clips/navigation/BarBgBookRow.h"
#include "clips/navigation/mcBookMe.h"
#include "clips/navigation/mcPageDialog.h"
#include "core/Runtime.h"
#include "core/SharedObject.h"

namespace navfx {

using fixture::PackBuilder;

inline constexpr int kMainFrame = 12;
inline constexpr int kPages = 92;
inline constexpr double kRowHeight = 80;

// `ribbonFrames`: the ribbon rests on "gray" at frame 1 and on "red" half way
// (frame 2 of a two-frame ribbon); the frames between are its motion.
inline rt::Pack makeBook(int ribbonFrames = 2) {
    PackBuilder b;
    b.pack.root = "Tiravel";
    auto& root = b.clip("Tiravel", kMainFrame, "Tiravel");
    PackBuilder::label(root, "play", 2);
    PackBuilder::label(root, "main", kMainFrame);

    b.button("btn", 120, 80);

    // The bookmark clip and what it holds.
    auto& ribbon = b.clip("mcBookMark", ribbonFrames);
    PackBuilder::label(ribbon, "gray", 1);
    PackBuilder::label(ribbon, "red", ribbonFrames / 2 + 1);
    b.box("ribbonArt", 80, 120);
    PackBuilder::place(ribbon, "ribbonArt", "", 1, ribbonFrames);

    auto& rows = b.clip("rowContainer", 1);
    (void)rows;
    auto& win = b.clip("mcWinBookList", 1);
    PackBuilder::place(win, "rowContainer", "mcCon", 1, 1, 0, 0);
    PackBuilder::place(win, "btn", "btnAddBookMark", 1, 1, 0, 0);
    PackBuilder::place(win, "btn", "btnRemoveBookmark", 1, 1, 0, 0);
    PackBuilder::place(win, "btn", "btnCloseBookMarkWin", 1, 1, 600, 0);

    auto& bookMe = b.clip("mcBookMe", 1);
    PackBuilder::place(bookMe, "mcBookMark", "mcBookMark", 1, 1, 650, 20);
    PackBuilder::place(bookMe, "btn", "btnBookmarks", 1, 1, 500, 40);
    PackBuilder::place(bookMe, "mcWinBookList", "mcWinBookList", 1, 1, 0, 300);

    auto& row = b.clip("BarBgBookRow", 1);
    b.box("rowArt", 750, kRowHeight, 0xFFEEEEEE);
    b.text("rowText", "");
    b.button("rowBtn", 120, 60);
    PackBuilder::place(row, "rowArt", "", 1, 1, 0, 0);
    PackBuilder::place(row, "rowText", "txtPageNumber", 1, 1, 20, 15);
    PackBuilder::place(row, "rowBtn", "btnOpen", 1, 1, 400, 10);
    PackBuilder::place(row, "rowBtn", "btnDeleteBook", 1, 1, 560, 10);

    auto& pager = b.clip("BookPager", kPages);
    PackBuilder::place(pager, "mcBookMe", "mcBookMe", 1, kPages);

    // The go-to-page dialog: a full-canvas backdrop under its field and button.
    b.box("backdropArt", 750, 1334, 0x80000000);
    auto& backdrop = b.clip("popBg", 1);
    PackBuilder::place(backdrop, "backdropArt", "", 1, 1);
    b.text("pageField", "", /*input=*/true);
    b.text("maxField", "");
    auto& dialog = b.clip("mcPageDialog", 1);
    PackBuilder::place(dialog, "popBg", "mcPopBg", 1, 1, 0, 0);
    PackBuilder::place(dialog, "pageField", "txtPage", 1, 1, 275, 500);
    PackBuilder::place(dialog, "maxField", "txtMax", 1, 1, 275, 570);
    PackBuilder::place(dialog, "btn", "btnGo", 1, 1, 315, 660);

    b.text("pageNumber", "");
    PackBuilder::place(root, "BookPager", "mcCon", kMainFrame, kMainFrame);
    PackBuilder::place(root, "btn", "btnPrev", kMainFrame, kMainFrame, 20, 1234);
    PackBuilder::place(root, "btn", "btnNext", kMainFrame, kMainFrame, 610, 1234);
    PackBuilder::place(root, "pageNumber", "txtPage", kMainFrame, kMainFrame, 300, 1250);
    PackBuilder::place(root, "btn", "btnPage", kMainFrame, kMainFrame, 450, 1234);
    PackBuilder::place(root, "mcPageDialog", "mcPageDialog", kMainFrame, kMainFrame).visible = false;
    return b.pack;
}

inline std::string storeFile(const std::string& dir) {
    return (std::filesystem::path(dir) / rt::SharedObject::fileNameFor(Constants::SHARED_OBJ_NAME)).string();
}

// Marks as the store would hold them: `count` flags, true at `marked`.
inline nlohmann::json marksJson(size_t count, const std::vector<int>& marked) {
    std::vector<bool> flags(count, false);
    for (int p : marked) flags[size_t(p)] = true;
    return flags;
}

// The book running on its main screen, its 50 ms wiring done, on page 1.
class NavBook {
public:
    explicit NavBook(int ribbonFrames = 2) : t(makeBook(ribbonFrames), "nav") {}

    // Writes the store file as an earlier run would have left it.
    void seedStore(const nlohmann::json& data) { std::ofstream(storeFile(t.storeDir)) << data.dump(); }
    void start() {
        launch();
        r->advance(100);
    }
    // Launched onto the main screen, before its 50 ms wiring.
    void launch() {
        t.start();
        r = t.runtime.get();
        r->root()->gotoAndStop(kMainFrame);
    }
    // The app killed and launched again on the same store.
    void restart() {
        t.runtime.reset();
        fixture::FreshApp::relaunch();
        start();
    }

    rt::MovieClip* root() { return r->root(); }
    rt::MovieClip* pager() { return root()->child<rt::MovieClip>("mcCon"); }
    mcBookMe* bookMe() { return pager()->child<mcBookMe>("mcBookMe"); }
    rt::MovieClip* ribbon() { return bookMe()->child<rt::MovieClip>("mcBookMark"); }
    rt::MovieClip* window() { return bookMe()->child<rt::MovieClip>("mcWinBookList"); }
    rt::MovieClip* rowContainer() { return window()->child<rt::MovieClip>("mcCon"); }
    rt::DisplayObject* inWindow(const std::string& name) { return window()->getChildByName(name); }
    mcPageDialog* dialog() { return root()->child<mcPageDialog>("mcPageDialog"); }
    rt::TextField* dialogField() { return dialog()->child<rt::TextField>("txtPage"); }
    rt::TextField* toolbarPage() { return root()->child<rt::TextField>("txtPage"); }

    std::string ribbonLabel() { return ribbon()->currentLabel().value_or("(between)"); }
    std::vector<BarBgBookRow*> rows() {
        std::vector<BarBgBookRow*> out;
        for (auto& c : rowContainer()->children())
            if (auto* row = dynamic_cast<BarBgBookRow*>(c.get())) out.push_back(row);
        return out;
    }
    std::vector<int> rowPages() {
        std::vector<int> out;
        for (auto* row : rows()) out.push_back(row->num);
        return out;
    }
    BarBgBookRow* rowFor(int page) {
        for (auto* row : rows())
            if (row->num == page) return row;
        return nullptr;
    }
    std::vector<int> marksInMemory() {
        std::vector<int> out;
        if (!Tiravel::arrBookMe) return out;
        for (size_t p = 0; p < Tiravel::arrBookMe->size(); ++p)
            if ((*Tiravel::arrBookMe)[p]) out.push_back(int(p));
        return out;
    }
    // The store file as it stands on disk (null when there is none).
    nlohmann::json stored() {
        std::ifstream in(storeFile(t.storeDir));
        if (!in) return nullptr;
        return nlohmann::json::parse(in, nullptr, false);
    }

    // One frame of the book's clock.
    void frame() { r->advance(r->frameIntervalMs()); }
    // A press and release at the middle of the object, handled in one tick.
    void tap(rt::DisplayObject* o) {
        ASSERT_NE(o, nullptr);
        rt::Rect b = o->getBounds();
        r->tap(b.x + b.w / 2, b.y + b.h / 2);
    }
    // Shows a page the way the chapter index does, and lets a tick pass.
    void showPage(int page) {
        pager()->gotoAndStop(page);
        frame();
    }
    // Types into the dialog's field as the user would: focus it, then type.
    void typeInDialog(const std::string& text) {
        dialogField()->setText("");
        tap(dialogField());
        r->textInput(text);
        r->tick();
    }

    fixture::FreshApp fresh_;
    fixture::AppRuntime t;
    rt::Runtime* r = nullptr;
};

}  // namespace navfx

#pragma once
// A small app for the shell's behaviour tests: a root "Tiravel" of 12 frames
// (labels play=2, main=12) with the start screen on frame 2 and the main
// screen on frame 12, and a pager of a chosen number of pages. Every page but
// page 1 holds a page clip `clip` (taller than the window, with an indicator
// `mcIndi1`) and, except the pages listed as silent, a recitation track
// `mcSound1` whose frames 2..10 carry the timeline audio "recite"; the page
// clips of the layout's scrolling pages carry the prop "scrolls". Page 1
// holds the chapter index: `clip.mcChaptersBtn` with btn1..btn3, btn5 and a
// non-button child. Labels: "_1" on page 2, "_2" on page 3, "_3" on page 4,
// "_5" on page 7.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "AppFixture.h"
#include "Constants.h"
#include "clips/navigation/BookPager.h"
#include "commons/events/TouchToolEvent.h"
#include "commons/utils/TouchTool.h"
#include "core/Runtime.h"
#include "core/SharedObject.h"

namespace shellfx {

using fixture::PackBuilder;

inline constexpr int kMainFrame = 12;

// A stand-in track: frame 1 holds it still, like every real track.
class RestingTrack : public rt::MovieClip {
public:
    explicit RestingTrack(const rt::ClipInit& init) : MovieClip(init) {
        addFrameScript(1, [this] { stop(); });
    }
};

struct Layout {
    int pages = 12;
    std::set<int> silentPages;                         // pages without mcSound1
    bool alphabetTrack = true;                         // mcAlifBaTaSnd on the main screen
    bool pageDialog = true;                            // mcPageDialog on the main screen
    int pagerFrom = 12;                                // first main-timeline frame that holds the pager
    bool donationForms = false;                        // the real donation form and bank panel as the popups
    std::set<int> scrollPages = {1, 3, 7, 9, 10, 12};  // pages whose clip the content marks to scroll
};

// The book's page count: a layout of this many pages has the donation page's
// buttons and popups on its last page.
inline constexpr int kBookPages = 92;

// Toolbar places (x, y) on the main screen; buttons are 100 x 60.
struct At {
    double x, y;
};
inline constexpr At kPause{20, 1200}, kBack{140, 1200}, kPrev{260, 1200}, kNext{380, 1200}, kPage{500, 1200},
    kLoop{620, 1200}, kPlay{300, 600}, kHindi{100, 900}, kUrdu{400, 900}, kHeading{300, 100};

inline rt::Pack buildPack(const Layout& l) {
    PackBuilder b;
    b.sound("recite", 2.0);
    b.sound("QAIDA_TIRAVEL", 3.0);

    auto& root = b.clip("Root", 12, "Tiravel");
    PackBuilder::label(root, "play", 2);
    PackBuilder::label(root, "main", 12);

    // start screen
    b.clip("Dedicate", 1, "mcDedicate");
    b.box("headingArt", 300, 80);
    auto& heading = b.clip("Heading");
    PackBuilder::place(heading, "headingArt", "");
    b.button("PlayButton");
    b.button("HindiButton");
    b.button("UrduButton");
    auto& langs = b.clip("Langs", 1, "mcLangs");
    PackBuilder::place(langs, "HindiButton", "btnHindi", 1, 1, kHindi.x, kHindi.y);
    PackBuilder::place(langs, "UrduButton", "btnUrdu", 1, 1, kUrdu.x, kUrdu.y);
    b.box("labelArt", 100, 40);
    auto& label = b.clip("HeadingLabel", 3, "tiravelheading2");
    PackBuilder::label(label, "ur", 2);
    PackBuilder::label(label, "hi", 3);
    PackBuilder::place(root, "Dedicate", "mcDedicate", 2, 2);
    PackBuilder::place(root, "Heading", "mcHeading", 2, 2, kHeading.x, kHeading.y);
    PackBuilder::place(root, "PlayButton", "btnPlay", 2, 2, kPlay.x, kPlay.y);
    PackBuilder::place(root, "Langs", "mcLang", 2, 2);
    PackBuilder::place(root, "HeadingLabel", "mcTitle", 2, 12, 0, 20);

    // the pager
    auto& track = b.clip("Track", 10, "RestingTrack");
    track.audio.push_back({"recite", 2, 10});
    b.box("tallArt", 750, 3000, 0xFFEEEEEE);
    auto& page = b.clip("Page");
    PackBuilder::place(page, "tallArt", "");
    b.clip("Indi", 10, "RestingTrack");
    PackBuilder::place(page, "Indi", "mcIndi1");
    b.button("ChapterButton", 120, 80);
    auto& chapters = b.clip("Chapters");
    const char* names[] = {"btn1", "btn2", "btn3", "btn5"};
    for (int i = 0; i < 4; ++i) PackBuilder::place(chapters, "ChapterButton", names[i], 1, 1, 100, 200 + 150 * i);
    PackBuilder::place(chapters, "labelArt", "notAButton", 1, 1, 400, 200);
    auto& scrollingPage = b.clip("ScrollingPage");
    scrollingPage.props["scrolls"] = true;
    PackBuilder::place(scrollingPage, "tallArt", "");
    PackBuilder::place(scrollingPage, "Indi", "mcIndi1");
    auto& index = b.clip("Index");
    if (l.scrollPages.count(1)) index.props["scrolls"] = true;
    PackBuilder::place(index, "tallArt", "");
    PackBuilder::place(index, "Chapters", "mcChaptersBtn");
    b.clip("Mask");
    auto& winList = b.clip("WinBookList");
    PackBuilder::place(winList, "labelArt", "");
    auto& bookMe = b.clip("BookMe");
    PackBuilder::place(bookMe, "WinBookList", "mcWinBookList");

    auto& pager = b.clip("Pager", l.pages, "BookPager");
    PackBuilder::label(pager, "_1", 2);
    PackBuilder::label(pager, "_2", 3);
    PackBuilder::label(pager, "_3", 4);
    if (l.pages >= 7) PackBuilder::label(pager, "_5", 7);
    PackBuilder::place(pager, "Index", "clip", 1, 1);
    PackBuilder::place(pager, "Mask", "mcMask", 1, 1);
    for (int p = 2; p <= l.pages; ++p) {
        PackBuilder::place(pager, l.scrollPages.count(p) ? "ScrollingPage" : "Page", "clip", p, p);
        if (!l.silentPages.count(p)) PackBuilder::place(pager, "Track", "mcSound1", p, p);
    }
    PackBuilder::place(pager, "BookMe", "mcBookMe");
    if (l.pages >= kBookPages) {
        int d = l.pages;
        b.button("DonateButton");
        b.clip("Popup");
        std::string form = "Popup", panel = "Popup";
        if (l.donationForms) {
            // The form at (0, 500): six amounts of 50 x 50 in a row, submit
            // and close below; the bank panel at (400, 500), 200 x 200.
            form = "PaypalForm";
            auto& f = b.clip(form, 1, "mcPaypal");
            b.box("amountArt", 50, 50);
            for (int i = 0; i < 6; ++i) {
                auto& rb = b.clip("Amount" + std::to_string(i + 1), 2, "RadioButton");
                rb.props["value"] = std::to_string(5 * (i + 1)) + " USD";
                PackBuilder::place(rb, "amountArt", "");
                PackBuilder::place(f, rb.id, "rb" + std::to_string(i + 1), 1, 1, 60.0 * i, 0);
            }
            b.button("FormButton", 100, 50);
            PackBuilder::place(f, "FormButton", "submit", 1, 1, 0, 60);
            PackBuilder::place(f, "FormButton", "btnClose", 1, 1, 120, 60);
            panel = "BankPanel";
            b.box("panelArt", 200, 200);
            PackBuilder::place(b.clip(panel, 1, "mcBankDetails"), "panelArt", "");
        }
        PackBuilder::place(pager, "DonateButton", "btnPaypal", d, d, 100, 400);
        PackBuilder::place(pager, "DonateButton", "btnBankTransfer", d, d, 300, 400);
        PackBuilder::place(pager, form, "mcPopup", d, d, 0, 500).visible = false;
        PackBuilder::place(pager, panel, "mcPopup2", d, d, 400, 500).visible = false;
    }

    // main screen
    b.box("toolArt", 100, 60);
    auto& toolClip = b.clip("ToolClip");
    PackBuilder::place(toolClip, "toolArt", "");
    b.button("ToolButton");
    b.button("NextButton");
    auto& next = b.clip("NextLabel", 3, "mcNext");
    PackBuilder::label(next, "ur", 2);
    PackBuilder::label(next, "hi", 3);
    PackBuilder::place(next, "NextButton", "btnNext");
    auto& loop = b.clip("Loop", 2, "mcLoop");
    PackBuilder::place(loop, "toolArt", "");
    b.text("PageText", "");
    b.clip("PageDialog");
    PackBuilder::place(root, "Pager", "mcCon", l.pagerFrom, 12);
    if (l.alphabetTrack) PackBuilder::place(root, "Track", "mcAlifBaTaSnd", 12, 12);
    PackBuilder::place(root, "ToolClip", "btnPause", 12, 12, kPause.x, kPause.y);
    PackBuilder::place(root, "ToolButton", "btnBack", 12, 12, kBack.x, kBack.y);
    PackBuilder::place(root, "ToolClip", "btnPrev", 12, 12, kPrev.x, kPrev.y);
    PackBuilder::place(root, "NextLabel", "btnNext", 12, 12, kNext.x, kNext.y);
    PackBuilder::place(root, "PageText", "txtPage", 12, 12, 300, 1280);
    PackBuilder::place(root, "ToolButton", "btnPage", 12, 12, kPage.x, kPage.y);
    PackBuilder::place(root, "Loop", "mcLoop", 12, 12, kLoop.x, kLoop.y);
    if (l.pageDialog) PackBuilder::place(root, "PageDialog", "mcPageDialog", 12, 12).visible = false;
    b.clip("CreditsScreen");
    return b.pack;
}

// Starts from a fresh launch: statics and the store cache reset.
class ShellTest : public ::testing::Test {
protected:
    static void fresh() { fixture::FreshApp::relaunch(); }

    void build(const Layout& l = {}) {
        layout = l;
        t = std::make_unique<fixture::AppRuntime>(buildPack(l), "shell");
        t->registry.add<RestingTrack>("RestingTrack");
        t->make();
    }
    // Launches the app: constructor and frame 1, then the tick onto frame 2.
    rt::Runtime& launch(const Layout& l = {}) {
        if (!t) build(l);
        if (!t->runtime) t->make();
        t->start();
        rt().tick();
        return rt();
    }
    // Restarts the app over the same store folder.
    void relaunch() {
        t->runtime.reset();
        fresh();
        t->make();
        t->start();
        rt().tick();
    }
    // From the start screen into the main screen, toolbar wired.
    void enterMain() {
        rt().advance(50);  // the start screen's wiring
        rt().tap(kPlay.x + 10, kPlay.y + 10);
        rt().advance(100);  // the toolbar's wiring
    }
    void tapAt(At a) { rt().tap(a.x + 10, a.y + 10); }
    void swipe(double x0, double y0, double x1, double y1) {
        rt().pointerDown(x0, y0);
        rt().pointerMove((x0 + x1) / 2, (y0 + y1) / 2);
        rt().pointerUp(x1, y1);
        rt().tick();
    }
    // Moves the pager to a page as a page move would, with the toolbar updated.
    void showPage(int page) {
        pager()->gotoAndStop(page);
        doc()->manageNP();
    }

    rt::Runtime& rt() { return **t; }
    rt::FakeServices& fakes() { return t->fakes; }
    Tiravel* doc() { return Tiravel::getInstance(); }
    rt::MovieClip* root() { return rt().root(); }
    BookPager* pager() { return root()->child<BookPager>("mcCon"); }
    rt::MovieClip* sound1() { return pager() ? pager()->child<rt::MovieClip>("mcSound1") : nullptr; }
    rt::MovieClip* indi1() {
        auto* c = pager() ? pager()->child<rt::Container>("clip") : nullptr;
        return c ? c->child<rt::MovieClip>("mcIndi1") : nullptr;
    }
    rt::MovieClip* alif() { return root()->child<rt::MovieClip>("mcAlifBaTaSnd"); }
    rt::DisplayObject* named(const std::string& n) { return root()->getChildByName(n); }
    std::string pageText() {
        auto* tf = root()->child<rt::TextField>("txtPage");
        return tf ? tf->text() : "<none>";
    }
    int page() { return pager()->currentFrame(); }
    bool visible(const std::string& n) {
        auto* o = named(n);
        return o && o->visible;
    }
    std::string storedLang() {
        rt::SharedObject::resetCache();
        auto so = rt::SharedObject::getLocal(Constants::SHARED_OBJ_NAME);
        auto it = so->data.find("lang");
        return it != so->data.end() && it->is_string() ? it->get<std::string>() : "";
    }

    fixture::FreshApp fresh_;
    Layout layout;
    std::unique_ptr<fixture::AppRuntime> t;
};

}  // namespace shellfx

#pragma once
// The bookmark clip on the book pager. The ribbon mcBookMark shows whether the
// page on screen is marked and toggles the mark when tapped; btnBookmarks opens
// the list window mcWinBookList, with one BarBgBookRow per marked page in its
// row container mcCon, a close button and add / remove buttons for the page
// shown.
//
// The marks are Tiravel::arrBookMe, one flag per page indexed by page number
// (entry 0 belongs to no page), kept under "arrBookMe" in the settings store
// and written back and flushed on every change. A stored value that is not a
// list counts as missing; an entry that is not a boolean counts as false.
#include <optional>
#include <string>
#include <vector>

#include "core/Clip.h"
#include "core/KineticScroller.h"

#include <nlohmann/json.hpp>

class mcBookMe : public rt::MovieClip {
public:
    static constexpr const char* kStoreKey = "arrBookMe";
    // The list window's rows start this far down the row container.
    static constexpr double kFirstRowY = 162;
    static constexpr double kListWindowWidth = 750;
    static constexpr double kListWindowHeight = 610;

    explicit mcBookMe(const rt::ClipInit& init);
    ~mcBookMe() override;

    // Loads the marks from the store, fits them to the page count plus one
    // (saving when the length changed or nothing usable was stored) and
    // starts following the pager at every frame tick.
    void setUpArray();
    // Writes the marks under "arrBookMe" and flushes; a failed flush is ignored.
    void saveToDisk();
    // Brings the ribbon in line with the page shown, once per page change.
    void enterFrameHnadler(rt::Event& e);
    // Tap on the ribbon: toggles the mark of the page shown (not while the
    // ribbon is between its resting frames), then refreshes the list.
    void clickHandler(rt::Event& e);
    // Advances the ribbon to its other resting frame, then saves.
    void grayRedCommonTask();
    void showBookListHandler(rt::Event& e);
    // Shows the add or the remove button for the page shown and rebuilds the
    // rows, one per marked page in ascending order, from y 162 down.
    void manageTop2Buttons();
    void openPageHandler(rt::Event& e);
    void deleteBookBarkHandler(rt::Event& e);
    void closeHandler(rt::Event& e);
    void addBookmarkHandler(rt::Event& e);
    void removeBookmarkHandler(rt::Event& e);

    // The list window's scroller, fed by presses on the row container, moves
    // on it and releases anywhere on the canvas.
    void setScroller(rt::DisplayObject* content);
    void onTouchDown(rt::PointerEvent& e);
    void onTouchMove(rt::PointerEvent& e);
    void onTouchUp(rt::PointerEvent& e);

    void onRemoved() override;

    // The pager, this clip's parent.
    rt::MovieClip* parentRef() const;
    int frameNumber = 0;
    rt::KineticScroller _scroller;
    bool _mouseOver = false;

    // Reads a stored value as marks: null unless it is a list; entries that
    // are not booleans read as false.
    static std::optional<std::vector<bool>> marksFrom(const nlohmann::json& stored);

private:
    void start();
    bool isMarked(int page) const;
    void setMark(int page, bool on);
    bool ribbonRestsOn(const std::string& label) const;
    rt::MovieClip* ribbon() const;
    rt::MovieClip* listWindow() const;
    rt::MovieClip* rowContainer() const;
    rt::DisplayObject* listChild(const std::string& name) const;

    std::weak_ptr<rt::DisplayObject> parentRef_;
    bool started_ = false;
};

#pragma once
// The document class: the main timeline, created once at launch. It starts
// the app, owns the app-wide playback state (static fields) and carries the
// scripts of main-timeline frames 1 (set-up), 2 (start screen, "play") and
// 12 (main screen, "main").
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Clip.h"
#include "core/Library.h"
#include "core/Sound.h"

namespace rt {
class SharedObject;
}
class CreditsScreen;
class TouchTool;
class TouchToolEvent;
class RateApplication;
class Constants;

class Tiravel : public rt::MovieClip {
public:
    explicit Tiravel(const rt::ClipInit& init);
    ~Tiravel() override;

    // --- app-wide state
    static Tiravel* getInstance();
    static rt::MovieClip* ROOT;
    static std::string lang;  // "ur" or "hi"
    static bool LOOPING;
    static std::string FRAME_STR;         // segment label last started
    static const std::string GAME_LABEL;  // "_1_2"
    static rt::ChannelPtr sndChannel;     // last sound started from code
    static std::shared_ptr<rt::Sound> headingSnd;
    static std::shared_ptr<CreditsScreen> creditWindow;
    static std::shared_ptr<rt::SharedObject> so_Bookmark;
    static std::optional<std::vector<bool>> arrBookMe;

    // Puts every static back to its launch value (a fresh launch in tests).
    static void resetStatics();

    // The one way to silence the app: stops sndChannel, every sound, and on
    // the main screen rewinds the page's recitation track and the alphabet track.
    static void stopAllSound();
    static std::string getPageNumber(int page, int total);

    // --- start screen
    void playHandler(rt::Event& e);
    void changeLanguageHandler(rt::Event& e);
    void playHeadingHandler(rt::Event& e);
    void delayCall0();

    // --- main screen: toolbar and page moves
    void delayCall();
    void stopAllHandler(rt::Event& e);
    void backHandler(rt::Event& e);
    void prevHandler(rt::Event& e);
    void nextHandler(rt::Event& e);
    void openPagePopup(rt::Event& e);
    void loopHandler(rt::Event& e);
    void gotoLeft();
    void gotoRight();
    void manageNP();

    // --- swipes
    void __initTouchMode();
    void touchDown(TouchToolEvent& e);
    void touchUp(TouchToolEvent& e);

    // --- credits overlay
    void gotoCreditsHandler(rt::Event& e);

    // The pager on the main screen, or null elsewhere.
    rt::MovieClip* pager() const;

    // Swipe state.
    std::shared_ptr<TouchTool> _touchTool;
    struct TouchParams {
        double x = 0, y = 0;
        int z = 0;
    };
    std::optional<TouchParams> _objTouchOrigin;
    int _iMouseStartX = 0, _iMouseStartY = 0;
    int _iMouseCurrX = 0, _iMouseCurrY = 0;
    int i_diffX = 0, i_diffY = 0;
    std::string _strTouchDirection;

    static constexpr int kSwipeMinTravel = 100;

private:
    void frame1();
    void frame2();
    void frame12();
    // Sends the page's indicator track (clip.mcIndi1) and recitation track
    // (mcSound1) to their frame 1, stopped, where present.
    void rewindPageTracks();
    rt::Library* lib() const;
    std::unique_ptr<Constants> constants_;
    std::unique_ptr<RateApplication> rateApp_;
};

#pragma once
// The program's host: starts SDL, makes the screen (a window, or a surface
// when headless), the text engine, the audio device and the platform
// services, creates the runtime on the pack and runs it. The window loop
// lives here; the headless runner drives the same host from a script.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Runtime.h"
#include "sdl/Renderer.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlPlatform.h"
#include "sdl/ShowAll.h"
#include "sdl/TextEngine.h"
#include "sdl/TraceLog.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace rt::sdl {

struct HostOptions {
    bool headless = false;
    std::string tracePath;  // empty: no trace file
    std::string platform;   // "iOS" / "Android" to answer so; empty: SDL's name
    std::string storeDir;   // empty: $TIRAVEL_STORE_DIR, else SDL's preference folder
    std::string shareDir;   // empty: $TIRAVEL_SHARE_DIR, else <store>/share
    int windowW = 450, windowH = 800;
    // The app's debug lines and SDL's log on stderr, and the sound library's
    // probing left as loud as it is; off, a run prints only what the user needs.
    bool debug = false;
    // The mixer's format: the content's own (speech at 22.05 kHz, mono), so
    // that decoded sound takes no more memory than its samples; the device
    // converts for the hardware as it plays. A buffer of 256 frames is 12 ms.
    int audioRate = 22050;
    int audioOutputs = 1;
    int audioBuffer = 256;
    int audioChannels = 32;
    // Headless runs only (a window plays to the sound card): a WAV file that
    // the sound is mixed into on the virtual clock.
    std::string audioOut;
    // Decoded sound held ahead for the pages shown, and kept for sounds no
    // page needs (recent headings), in bytes.
    size_t soundBudget = size_t(6) << 20;
    size_t soundIdle = size_t(1) << 20;
    Color background = 0xFFFFFFFF;
    RatingOptions rating;
};

class Host {
public:
    // Wall time a frame may spend setting new texts (a page's first frames).
    static constexpr double kTextBudgetMs = 4;
    // Wall time a settled frame may spend setting the next pages' texts.
    static constexpr double kLookaheadMs = 4;
    // Frames after a new screen when the heap's free memory is given back.
    static constexpr unsigned kTrimAfterFrames = 12;
    // The longest a still window sleeps before it ticks once more.
    static constexpr int kStillWaitMs = 1000;

    Host(const Pack& pack, HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Starts SDL and makes everything but the runtime; false with a message.
    bool init(std::string& error);
    // After a failed init: whether it was a file the run writes (the trace or
    // the audio output) that could not be made, rather than SDL or a display.
    bool initLostOutput() const { return initLostOutput_; }
    // Creates the runtime with the app's classes and shows the root symbol.
    Runtime& start(const ClassRegistry& registry);

    // The window loop, until the window closes or the app exits. Returns 0.
    int runWindow();

    // Draws the stage into the canvas, and shows in the window what changed.
    void drawFrame();
    // The same, with every text set however new (no time budget): the first
    // frame and screenshots.
    void drawFrameWithEveryText();
    // The canvas as last drawn, canvas-sized.
    std::shared_ptr<BitmapData> screenshot();
    // After a tick, the sound's part of it (SdlAudio::poll): mixes the tick's
    // span into the --audio-out file, traces the sounds that ended, takes in
    // what the loader thread decoded, and lets go of silent sounds beyond the
    // allowances once a sound came in, started, stopped or ended.
    void afterTick();

    Runtime& runtime() { return *runtime_; }
    bool hasRuntime() const { return runtime_ != nullptr; }
    TraceLog& trace() { return trace_; }
    SdlAudio& audio() { return *audio_; }
    SdlPlatform& platform() { return *platform_; }
    DesktopRating& rating() { return *rating_; }
    Renderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_; }
    TextEngine& text() { return *text_; }
    const std::string& storeDir() const { return storeDir_; }
    const HostOptions& options() const { return options_; }
    const Pack& pack() const { return pack_; }
    int canvasWidth() const { return pack_.stageWidth; }
    int canvasHeight() const { return pack_.stageHeight; }
    unsigned long long framesDrawn() const { return framesDrawn_; }
    // Frames copied to the window and presented.
    unsigned long long framesPresented() const { return framesPresented_; }
    // Whether the window may sleep: the last tick changed nothing on screen
    // and nothing moves, plays or waits to be drawn (timers aside).
    bool still() const;

    // Window-to-canvas mapping for the window's current size.
    ShowAll mapping() const;

private:
    // The steps of init().
    bool startSdl(std::string& error);
    bool openTrace(std::string& error);
    bool makeScreen(std::string& error);
    bool makeDrawing();
    bool openAudio(std::string& error);
    bool makePlatform();
    void returnFreedMemory();
    // Copies to the window what the canvas drew again (all of it when the
    // window asked to be drawn) and shows it.
    void present();
    void handleEvent(const void* sdlEvent);
    // The runtime time of input handled now: the clock plus the wall time
    // gathered since it was last moved on.
    double inputTime() const;
    std::string resolveStoreDir();

    const Pack& pack_;
    HostOptions options_;
    TraceLog trace_;
    std::string storeDir_;
    bool sdlUp_ = false;
    bool audioUp_ = false;
    bool initLostOutput_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Surface* windowCopy_ = nullptr;  // the window's pixels when its surface has another layout
    std::unique_ptr<TextEngine> text_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlSnapshotRenderer> snapshots_;
    std::unique_ptr<SdlImageDecoder> decoder_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<DesktopRating> rating_;
    std::unique_ptr<SeededRandom> random_;
    std::unique_ptr<Runtime> runtime_;
    long long fingerId_ = -1;
    bool quit_ = false;
    bool presentDue_ = true;    // the window must be drawn again whatever the canvas did
    bool pointerHeld_ = false;  // a button or finger is down
    double lastClock_ = 0;
    double pendingMs_ = 0;              // wall time not yet handed to the runtime
    unsigned long long lastCount_ = 0;  // the performance counter when it was measured
    unsigned long long framesDrawn_ = 0;
    unsigned long long framesPresented_ = 0;
    unsigned long long trimAtFrame_ = 0;
};

// The charCode and keyCode a key press gives to the runtime (Enter 13,
// Backspace 8, letters by their upper-case code); false for keys that give
// nothing (modifiers alone).
bool keyCodes(int sdlKeycode, bool shift, unsigned& charCode, unsigned& keyCode);

}  // namespace rt::sdl

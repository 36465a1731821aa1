#include "sdl/Host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <stdexcept>

#include "core/ImageLoader.h"
#include "core/SharedObject.h"
#include "sdl/QuietStderr.h"
#include "sdl/WindowCopy.h"

namespace fs = std::filesystem;

namespace rt::sdl {

Host::Host(const Pack& pack, HostOptions options) : pack_(pack), options_(std::move(options)) {}

Host::~Host() {
    // The runtime first: dropping clips stops their sounds on the device.
    runtime_.reset();
    if (ImageLoader::decoder() == decoder_.get()) ImageLoader::setDecoder(nullptr);
    rating_.reset();
    platform_.reset();
    audio_.reset();
    snapshots_.reset();
    renderer_.reset();
    text_.reset();
    if (windowCopy_) SDL_FreeSurface(windowCopy_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlUp_) {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
}

std::string Host::resolveStoreDir() {
    if (!options_.storeDir.empty()) return options_.storeDir;
    if (const char* env = std::getenv("TIRAVEL_STORE_DIR"); env && *env) return env;
    char* pref = SDL_GetPrefPath("Tiravel", "tiravel");
    std::string out = pref ? pref : "";
    SDL_free(pref);
    if (out.empty()) out = (fs::temp_directory_path() / "tiravel-store").string();
    return out;
}

bool Host::init(std::string& error) {
    return startSdl(error) && openTrace(error) && makeScreen(error) && makeDrawing() && openAudio(error) &&
           makePlatform();
}

bool Host::startSdl(std::string& error) {
#ifdef __GLIBC__
    // Textures and decoded sounds come and go as pages do. glibc raises its
    // mmap threshold after the first large block is freed, and from then on
    // keeps such blocks in the heap, where the freed ones stay resident; a
    // fixed threshold gives each back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    if (options_.headless) {
        // No window, whatever the environment says; audio to nowhere unless
        // the environment picks a driver (SDL_AUDIODRIVER=disk writes a file).
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // With an output file the sound is mixed here, so the device is the dummy.
        setenv("SDL_AUDIODRIVER", "dummy", options_.audioOut.empty() ? 0 : 1);
        // SIGTERM and SIGINT are the headless runner's to handle.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    // SDL's own log (a missing XDG_RUNTIME_DIR, driver notes) only when debug output is asked for.
    if (!options_.debug) SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    // Asked for by name (SDL_VIDEODRIVER), any driver is taken as it is.
    const char* askedDriver = std::getenv("SDL_VIDEODRIVER");
    bool driverAsked = askedDriver && *askedDriver;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The window's surface is the platform's own, so that a frame updates
    // only the part of the window that changed.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* noDisplay =
        "there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set, or no display "
        "answers). Run the window under a virtual display with `xvfb-run -a tiravel`, or without a window with "
        "`tiravel --headless SCRIPT`; SDL_VIDEODRIVER picks a video driver by name.";
    bool needDisplay = !options_.headless && !driverAsked;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = needDisplay ? std::string(noDisplay) + " (SDL: " + SDL_GetError() + ")"
                            : std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    sdlUp_ = true;
    if (needDisplay) {
        // SDL falls back on drivers that show nothing when there is no
        // display; a window nobody can see would run unseen for ever.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver.empty()) {
            error = noDisplay;
            return false;
        }
    }
    {
        QuietStderr quiet(!options_.debug);
        audioUp_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return false;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
}

bool Host::openTrace(std::string& error) {
    if (!options_.tracePath.empty() && !trace_.open(options_.tracePath)) {
        error = "cannot write the trace file " + options_.tracePath;
        initLostOutput_ = true;
        return false;
    }
    trace_.setClock([this] {
        if (runtime_) lastClock_ = runtime_->now();
        return lastClock_;
    });
    return true;
}

bool Host::makeScreen(std::string& error) {
    // The canvas is drawn in software into a surface of its own, headless or
    // not; a window shows it through its own surface, updated where it changed.
    int W = pack_.stageWidth, H = pack_.stageHeight;
    if (!options_.headless) {
        window_ = SDL_CreateWindow("Tiravel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowW,
                                   options_.windowH, SDL_WINDOW_RESIZABLE);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    sdlRenderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!sdlRenderer_) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool Host::makeDrawing() {
    SDL_StopTextInput();  // only while an input field has the focus
    text_ = std::make_unique<TextEngine>(sdlRenderer_, pack_);
    renderer_ = std::make_unique<Renderer>(sdlRenderer_, pack_, *text_);
    // Texts a frame has no time left to set show a frame or two later.
    renderer_->setTextBudgetMs(kTextBudgetMs);
    renderer_->setLookaheadMs(kLookaheadMs);
    snapshots_ = std::make_unique<SdlSnapshotRenderer>(*renderer_);
    decoder_ = std::make_unique<SdlImageDecoder>();
    ImageLoader::setDecoder(decoder_.get());

    storeDir_ = resolveStoreDir();
    std::error_code ec;
    fs::create_directories(storeDir_, ec);
    SharedObject::setDirectory(storeDir_);

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    trace_.line(std::string("host ") + (options_.headless ? "headless" : "window") + " renderer " +
                (info.name ? info.name : "?") + " canvas " + std::to_string(pack_.stageWidth) + "x" +
                std::to_string(pack_.stageHeight) + " store " + storeDir_ +
                (text_->shaping() ? "" : " (no HarfBuzz shaping)"));
    return true;
}

bool Host::openAudio(std::string& error) {
    audio_ = std::make_unique<SdlAudio>(pack_, trace_);
    if (audioUp_) {
        QuietStderr quiet(!options_.debug);
        audio_->open(options_.audioBuffer, options_.audioChannels, options_.audioRate, options_.audioOutputs);
    } else trace_.line(std::string("audio unavailable: ") + SDL_GetError());
    audio_->setBudget(options_.soundBudget, options_.soundIdle);
    if (options_.headless) audio_->setVirtualClock([this] { return runtime_ ? runtime_->now() : 0.0; });
    if (options_.audioOut.empty()) return true;
    assert(options_.headless);  // the command line refuses --audio-out without --headless
    if (!audio_->isOpen()) {
        error = "cannot mix into " + options_.audioOut + ": the audio mixer could not be opened";
        return false;
    }
    if (!audio_->mixToFile(options_.audioOut, error)) {
        initLostOutput_ = true;
        return false;
    }
    return true;
}

bool Host::makePlatform() {
    std::string shareDir = options_.shareDir;
    if (shareDir.empty())
        if (const char* env = std::getenv("TIRAVEL_SHARE_DIR"); env && *env) shareDir = env;
    if (shareDir.empty()) shareDir = (fs::path(storeDir_) / "share").string();
    PlatformOptions po;
    po.headless = options_.headless;
    po.platform = options_.platform;
    po.shareDir = shareDir;
    platform_ = std::make_unique<SdlPlatform>(trace_, po);
    rating_ = std::make_unique<DesktopRating>(*platform_, trace_, options_.rating);
    // Headless runs repeat themselves; a window run draws fresh numbers.
    random_ = std::make_unique<SeededRandom>(options_.headless ? 1u : unsigned(std::time(nullptr)));
    return true;
}

Runtime& Host::start(const ClassRegistry& registry) {
    RuntimeServices s;
    s.audio = audio_.get();
    s.platform = platform_.get();
    s.rating = rating_.get();
    s.snapshots = snapshots_.get();
    s.random = random_.get();
    s.storeDir = storeDir_;
    s.trace = [this](const std::string& l) { trace_.raw(l); };
    if (options_.debug) s.debug = [](const std::string& l) { std::fprintf(stderr, "debug: %s\n", l.c_str()); };
    runtime_ = std::make_unique<Runtime>(pack_, registry, std::move(s));
    trace_.line("start root " + pack_.root + " frame rate " + std::to_string(int(pack_.frameRate)));
    if (!runtime_->startRoot()) throw std::runtime_error("the root symbol '" + pack_.root + "' cannot be built");
    afterTick();
    // The first frame shows every text of the start screen.
    drawFrameWithEveryText();
    trace_.line("first frame drawn");
    return *runtime_;
}

ShowAll Host::mapping() const {
    int w = canvasWidth(), h = canvasHeight();
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return ShowAll(canvasWidth(), canvasHeight(), w, h);
}

void Host::drawFrameWithEveryText() {
    renderer_->setTextBudgetMs(-1);
    drawFrame();
    renderer_->setTextBudgetMs(kTextBudgetMs);
}

void Host::drawFrame() {
    if (!runtime_) return;
    renderer_->setFocus(runtime_->focus());
    renderer_->drawStage(runtime_->stage(), options_.background);
    // The window shows what it was last given until the canvas changes or
    // the window asks to be drawn again.
    if (window_ && (renderer_->pixelsRedrawn() > 0 || presentDue_)) present();
    renderer_->endFrame();
    ++framesDrawn_;
    returnFreedMemory();
}

void Host::returnFreedMemory() {
    // A frame that drew most of the canvas again is a new screen: once the
    // last one's objects, texts and sounds have gone, the heap they leave
    // free is given back to the system.
    if (renderer_->pixelsRedrawn() * 2 >= (long long)canvasWidth() * canvasHeight())
        trimAtFrame_ = framesDrawn_ + kTrimAfterFrames;
    if (framesDrawn_ != trimAtFrame_) return;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void Host::present() {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out) return;
    ShowAll m(canvasWidth(), canvasHeight(), out->w, out->h);
    std::vector<PixelRect> areas;
    if (presentDue_) areas.push_back({0, 0, out->w, out->h});
    else
        for (const PixelRect& r : renderer_->redrawn()) areas.push_back(windowRectOf(m, r, out->w, out->h));
    // A window surface in another layout is drawn through one in the canvas's.
    bool direct = out->format->BytesPerPixel == 4 && out->format->Rmask == 0xFF0000 && out->format->Gmask == 0xFF00 &&
                  out->format->Bmask == 0xFF;
    if (!direct && (!windowCopy_ || windowCopy_->w != out->w || windowCopy_->h != out->h)) {
        if (windowCopy_) SDL_FreeSurface(windowCopy_);
        windowCopy_ = SDL_CreateRGBSurfaceWithFormat(0, out->w, out->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!windowCopy_) return;
    }
    SDL_Surface* to = direct ? out : windowCopy_;
    PixelPlane canvas{static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4};
    SDL_LockSurface(to);
    PixelPlane window{static_cast<uint32_t*>(to->pixels), to->w, to->h, to->pitch / 4};
    for (const PixelRect& r : areas) copyToWindow(canvas, window, m, r);
    SDL_UnlockSurface(to);
    std::vector<SDL_Rect> rects;
    for (const PixelRect& r : areas) {
        if (r.empty()) continue;
        rects.push_back({r.x, r.y, r.w, r.h});
        if (!direct) SDL_BlitSurface(windowCopy_, &rects.back(), out, &rects.back());
    }
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    presentDue_ = false;
    ++framesPresented_;
}

std::shared_ptr<BitmapData> Host::screenshot() { return readPixels(sdlRenderer_, canvasWidth(), canvasHeight()); }

void Host::afterTick() { audio_->poll(); }

bool keyCodes(int sym, bool shift, unsigned& charCode, unsigned& keyCode) {
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: charCode = keyCode = 13; return true;
    case SDLK_BACKSPACE: charCode = keyCode = 8; return true;
    case SDLK_TAB: charCode = keyCode = 9; return true;
    case SDLK_ESCAPE: charCode = keyCode = 27; return true;
    case SDLK_DELETE:
        charCode = 127;
        keyCode = 46;
        return true;
    case SDLK_LEFT:
        charCode = 0;
        keyCode = 37;
        return true;
    case SDLK_UP:
        charCode = 0;
        keyCode = 38;
        return true;
    case SDLK_RIGHT:
        charCode = 0;
        keyCode = 39;
        return true;
    case SDLK_DOWN:
        charCode = 0;
        keyCode = 40;
        return true;
    default: break;
    }
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_0) {
        unsigned n = sym == SDLK_KP_0 ? 0 : unsigned(sym - SDLK_KP_1 + 1);
        charCode = '0' + n;
        keyCode = 96 + n;
        return true;
    }
    if (sym >= 'a' && sym <= 'z') {
        keyCode = unsigned(sym - 'a' + 'A');
        charCode = shift ? keyCode : unsigned(sym);
        return true;
    }
    if (sym >= 32 && sym < 127) {
        charCode = keyCode = unsigned(sym);
        return true;
    }
    return false;
}

void Host::handleEvent(const void* p) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(p);
    Runtime& rt = *runtime_;
    ShowAll m = mapping();
    double cx = 0, cy = 0;
    const double at = inputTime();
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: presentDue_ = true; break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointerHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
        m.toCanvas(e.button.x, e.button.y, cx, cy);
        if (e.type == SDL_MOUSEBUTTONDOWN) rt.pointerDown(cx, cy, at);
        else rt.pointerUp(cx, cy, at);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        m.toCanvas(e.motion.x, e.motion.y, cx, cy);
        rt.pointerMove(cx, cy, at);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // One finger is the pointer; others are ignored until it lifts.
        if (e.type == SDL_FINGERDOWN && fingerId_ < 0) fingerId_ = (long long)e.tfinger.fingerId;
        pointerHeld_ = fingerId_ >= 0;
        if ((long long)e.tfinger.fingerId != fingerId_) break;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        m.toCanvas(e.tfinger.x * w, e.tfinger.y * h, cx, cy);
        if (e.type == SDL_FINGERDOWN) rt.pointerDown(cx, cy, at);
        else if (e.type == SDL_FINGERMOTION) rt.pointerMove(cx, cy, at);
        else {
            rt.pointerUp(cx, cy, at);
            fingerId_ = -1;
        }
        break;
    }
    case SDL_KEYDOWN: {
        unsigned cc = 0, kc = 0;
        if (keyCodes(e.key.keysym.sym, (e.key.keysym.mod & KMOD_SHIFT) != 0, cc, kc)) rt.keyDown(cc, kc, at);
        break;
    }
    case SDL_TEXTINPUT: rt.textInput(e.text.text, at); break;
    default: break;
    }
}

double Host::inputTime() const {
    double since = double(SDL_GetPerformanceCounter() - lastCount_) * 1000.0 / double(SDL_GetPerformanceFrequency());
    return runtime_->now() + pendingMs_ + std::min(since, 250.0);
}

bool Host::still() const {
    // Nothing was drawn in the last frame, nothing waits to be drawn, no
    // sound has its end to come, no finger or button is held down.
    return renderer_->pixelsRedrawn() == 0 && !renderer_->textsPending() && renderer_->lookaheadQueued() == 0 &&
           !presentDue_ && !pointerHeld_ && !audio_->pollDue() && runtime_->still();
}

int Host::runWindow() {
    Runtime& rt = *runtime_;
    double interval = rt.frameIntervalMs();
    Uint64 freq = SDL_GetPerformanceFrequency();
    auto msSince = [&](Uint64 count) { return double(SDL_GetPerformanceCounter() - count) * 1000.0 / double(freq); };
    lastCount_ = SDL_GetPerformanceCounter();
    pendingMs_ = 0;
    bool still = false;
    while (!quit_ && !platform_->exitRequested()) {
        // Ticking: wake for the next tick. Still: sleep until an event or the
        // next timer, at most kStillWaitMs, and pass over the time slept.
        int waitMs = std::max(1, int(interval - std::fmod(rt.now(), interval)));
        if (still) {
            waitMs = kStillWaitMs;
            if (auto due = rt.nextTimerDue())
                waitMs = std::clamp(int(std::ceil(*due - rt.now() - pendingMs_)), 1, kStillWaitMs);
        }
        SDL_Event e;
        bool got = SDL_WaitEventTimeout(&e, waitMs) != 0;
        if (still) {
            rt.skip(pendingMs_ + msSince(lastCount_));
            pendingMs_ = 0;
            lastCount_ = SDL_GetPerformanceCounter();
        }
        if (got) {
            handleEvent(&e);
            while (SDL_PollEvent(&e)) handleEvent(&e);
        }
        Uint64 nowCount = SDL_GetPerformanceCounter();
        double dt = double(nowCount - lastCount_) * 1000.0 / double(freq);
        lastCount_ = nowCount;
        // A stall (a dragged window, a debugger) is not caught up frame by frame.
        dt = std::min(dt, 250.0);
        // Before its first tick the runtime measures from the clock as it
        // stands, so time is handed over only once a whole frame has gathered.
        pendingMs_ += dt;
        if (rt.tickCount() == 0 && pendingMs_ < interval) continue;
        auto before = rt.tickCount();
        rt.advance(pendingMs_);
        pendingMs_ = 0;
        if (rt.tickCount() != before) {
            afterTick();
            drawFrame();
            still = this->still();
        } else if (presentDue_) {
            drawFrame();
        }
    }
    trace_.line(quit_ ? "window closed" : "app exited");
    return 0;
}

}  // namespace rt::sdl

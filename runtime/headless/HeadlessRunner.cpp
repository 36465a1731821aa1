/*
 * Plays a parsed script against the host's runtime and turns the outcome into an exit code. run()
 * hands the commands one by one to perform(), which feeds input to the runtime and lets tick()
 * carry it through a frame; finishTick() then does the sound work, draws and writes the timing
 * line. A signal sets one process-wide flag, which the loops poll between ticks. Output failures
 * do not end the run: they are remembered and reported once the files have been closed.
 */
#include "headless/HeadlessRunner.h"

#include <SDL.h>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "sdl/ExitStatus.h"

namespace fs = std::filesystem;

namespace rt::headless {

namespace {
// A letter's key code is that of its capital: 'a' (97) gives 65, while '5' (53) and Enter (13)
// stay as they are.
unsigned keyCodeFor(unsigned c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// The handler does nothing but store the number, since very little else is allowed inside a signal
// handler. A later signal overwrites an earlier one.
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void onStopSignal(int sig) { g_stopSignal = sig; }
}  // namespace

void HeadlessRunner::catchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a call blocked when the signal comes returns, rather
    // than wait on.
    sa.sa_flags = 0;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int HeadlessRunner::stopSignal() { return int(g_stopSignal); }

// Wider than stopSignal(): it also holds once the app has asked to exit.
bool HeadlessRunner::stopping() const { return g_stopSignal != 0 || host_.platform().exitRequested(); }

HeadlessRunner::HeadlessRunner(sdl::Host& host, std::string shotsDir) : host_(host), shotsDir_(std::move(shotsDir)) {}

HeadlessRunner::~HeadlessRunner() {
    if (timing_) std::fclose(timing_);
}

// When the file cannot be opened, timing_ stays null, so ticks write no line and finishTiming()
// has nothing to report: the result returned here is the only sign of it.
bool HeadlessRunner::setTiming(const std::string& path, std::function<int()> frame) {
    if (timing_) std::fclose(timing_);
    timing_ = std::fopen(path.c_str(), "w");
    timingPath_ = path;
    timingFailed_ = false;
    struct stat st {};
    // Asked of the open file, not of the path. A pipe or a device given as the path is therefore
    // never unlinked after a failure.
    timingRegular_ = timing_ && ::fstat(fileno(timing_), &st) == 0 && S_ISREG(st.st_mode);
    timingFrame_ = std::move(frame);
    return timing_ != nullptr;
}

bool HeadlessRunner::finishTiming() {
    if (!timing_) return true;
    // Lines are buffered, so a full disk may show only at this flush; timingFailed_ recalls a
    // write that failed during an earlier tick.
    bool ok = !timingFailed_ && std::fflush(timing_) == 0 && !std::ferror(timing_);
    int why = errno;
    // fclose() stands first so that it runs even when ok is already false.
    ok = std::fclose(timing_) == 0 && ok;
    timing_ = nullptr;
    if (ok) return true;
    bool removed = timingRegular_ && ::unlink(timingPath_.c_str()) == 0;
    std::fprintf(stderr, "tiravel: cannot write the timing file %s (%s)%s\n", timingPath_.c_str(),
                 std::strerror(why ? why : EIO), removed ? "; the incomplete file is removed" : "");
    return false;
}

namespace {
// The counts are unsigned, so `end` must not come before `start`. At a frequency of 1,000,000,000,
// a difference of 2,500,000 gives 2.5 ms.
double msSince(Uint64 start, Uint64 end) {
    return double(end - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
}
}  // namespace

void HeadlessRunner::finishTick(unsigned long long start) {
    host_.afterTick();
    // Taken after afterTick(), so the sound work counts towards the tick's time but not the
    // drawing time. Both times share one end reading.
    Uint64 drawStart = SDL_GetPerformanceCounter();
    host_.drawFrame();
    if (timing_) {
        Uint64 end = SDL_GetPerformanceCounter();
        if (std::fprintf(timing_, "%.1f %.3f %.3f %d\n", host_.runtime().now(), msSince(start, end),
                         msSince(drawStart, end), timingFrame_ ? timingFrame_() : 0) < 0)
            timingFailed_ = true;
    }
}

void HeadlessRunner::tick() {
    Runtime& rt = host_.runtime();
    Uint64 start = SDL_GetPerformanceCounter();
    // The count tells whether advance() really ticked; if it did not, one tick is forced, because
    // callers rely on their input having been processed on return.
    auto before = rt.tickCount();
    rt.advance(rt.frameIntervalMs());
    if (rt.tickCount() == before) rt.tick();  // never an input without its tick
    finishTick(start);
}

void HeadlessRunner::waitFor(double ms) {
    Runtime& rt = host_.runtime();
    double end = rt.now() + ms;
    // With an interval of 40, a wait of 100 runs two ticks and leaves 20 ms. The small tolerance
    // in the loop keeps rounding in the summed clock from costing the last whole tick.
    double interval = rt.frameIntervalMs();
    while (rt.now() + interval <= end + 1e-6 && !stopping()) tick();
    // The rest of the time, short of a whole frame, passes without a tick.
    if (end > rt.now() && !stopSignal()) {
        Uint64 start = SDL_GetPerformanceCounter();
        auto before = rt.tickCount();
        rt.advance(end - rt.now());
        // Time that passed without a tick is neither drawn nor timed.
        if (rt.tickCount() != before) finishTick(start);
    }
}

bool HeadlessRunner::shot(const std::string& file) {
    fs::path p = fs::path(shotsDir_.empty() ? "." : shotsDir_) / file;
    // The error code is not looked at: whether the shot succeeded is judged by the screenshot and
    // savePng() below.
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    // A screenshot shows every text, however new.
    host_.drawFrameWithEveryText();
    auto b = host_.screenshot();
    bool ok = b && sdl::savePng(*b, p.string());
    host_.trace().line("shot " + p.string() + " " +
                       (b ? std::to_string(b->width) + "x" + std::to_string(b->height) : "none") +
                       (ok ? "" : " FAILED"));
    if (!ok) {
        // A picture cut short is not left behind as if it were one.
        if (fs::is_regular_file(fs::symlink_status(p, ec))) fs::remove(p, ec);
        std::fprintf(stderr, "tiravel: cannot write the screenshot %s\n", p.string().c_str());
    }
    return ok;
}

bool HeadlessRunner::perform(const Command& c) {
    Runtime& rt = host_.runtime();
    // Traced before the input is delivered, so whatever the input causes to be traced comes after
    // it. A shot writes its own line, with its result.
    if (c.kind != Command::Shot) host_.trace().line("input " + c.source);
    switch (c.kind) {
    case Command::Tap:
        // Down and up both arrive before the tick; a Press followed by a Release has at least one
        // tick in between.
        rt.pointerDown(c.a[0], c.a[1]);
        rt.pointerUp(c.a[0], c.a[1]);
        tick();
        break;
    case Command::Press:
        rt.pointerDown(c.a[0], c.a[1]);
        tick();
        break;
    case Command::Move:
        rt.pointerMove(c.a[0], c.a[1]);
        tick();
        break;
    case Command::Release:
        rt.pointerUp(c.a[0], c.a[1]);
        tick();
        break;
    case Command::Drag: drag(c); break;
    case Command::Wait: waitFor(c.a[0]); break;
    case Command::Type:
        // All characters share one tick. Only ASCII ones also send a key press: "aé" gives
        // keyDown(97, 65), the text "a", then the text "é".
        for (char32_t ch : toU32(c.text)) {
            if (ch < 128) rt.keyDown(unsigned(ch), keyCodeFor(unsigned(ch)));
            rt.textInput(toUtf8(std::u32string(1, ch)));
        }
        tick();
        break;
    case Command::Key:
        rt.keyDown(c.code, keyCodeFor(c.code));
        tick();
        break;
    // No tick here: the picture shows the state the previous command left.
    case Command::Shot: return shot(c.text);
    }
    return true;
}

void HeadlessRunner::drag(const Command& c) {
    Runtime& rt = host_.runtime();
    double interval = rt.frameIntervalMs();
    // At an interval of 40, a drag of 200 ms takes 5 moves; from x = 0 to 100 they land on 20, 40,
    // 60, 80 and 100. At least one move is made, even for a time of 0.
    int steps = std::max(1, int(std::lround(c.a[4] / interval)));
    rt.pointerDown(c.a[0], c.a[1]);
    tick();
    for (int i = 1; i <= steps && !stopSignal(); ++i) {
        double t = double(i) / steps;
        rt.pointerMove(c.a[0] + (c.a[2] - c.a[0]) * t, c.a[1] + (c.a[3] - c.a[1]) * t);
        tick();
    }
    // Also reached when a signal cut the moves short, so the pointer is not left pressed.
    rt.pointerUp(c.a[2], c.a[3]);
    tick();
}

bool HeadlessRunner::finishOutputs() {
    // Output to a file (SDL's disk driver) is given the time to play out what
    // was started, so the file holds it.
    if (host_.audio().driver() == "disk" && !stopSignal()) {
        // This wait is in real time, unlike the script's clock, and is limited to 10 seconds so
        // that a sound that keeps playing cannot hold up the end.
        Uint64 start = SDL_GetTicks64();
        while (host_.audio().mixing() && SDL_GetTicks64() - start < 10000 && !stopSignal()) SDL_Delay(10);
        SDL_Delay(100);
    }
    // The audio output file ends where the script stopped, on the virtual clock.
    std::string why;
    bool ok = host_.audio().finishFile(&why);
    if (!ok) std::fprintf(stderr, "tiravel: %s\n", why.c_str());
    // finishTiming() stands first so that the timing file is closed even when the audio file
    // failed.
    return finishTiming() && ok;
}

int HeadlessRunner::run(const std::vector<Command>& commands) {
    int rc = kExitOk;
    for (const Command& c : commands) {
        if (stopSignal()) break;
        if (host_.platform().exitRequested()) {
            host_.trace().line("script stopped: the app exited");
            break;
        }
        // A lost screenshot does not stop the script; later commands still run.
        if (!perform(c)) rc = kExitOutputLost;
    }
    if (!finishOutputs()) rc = kExitOutputLost;
    std::string ticks = std::to_string(host_.runtime().tickCount());
    // The signal outranks lost output: after SIGTERM (15) the result is kExitSignalBase + 15,
    // whatever rc holds.
    if (int sig = stopSignal()) {
        host_.trace().line(std::string("script stopped: signal ") +
                           (sig == SIGINT    ? "SIGINT"
                            : sig == SIGTERM ? "SIGTERM"
                                             : std::to_string(sig)) +
                           " (" + ticks + " ticks)");
        return kExitSignalBase + sig;
    }
    host_.trace().line("end of script (" + ticks + " ticks)");
    // Asked after the last line is written, so a failure on that line counts too.
    return host_.trace().failed() ? kExitOutputLost : rc;
}

}  // namespace rt::headless

/*
 * Runs the stage's time and input. advance() steps the clock one frame interval at a time and
 * calls tick(), which handles input, due timers, clip frames, ENTER_FRAME and tickers in that
 * order. Pointer, key and text calls only queue, and take effect when a tick flushes them. Timers
 * and tickers draw ids from one counter and may carry a weak guard, whose expiry silences them.
 * Callbacks may change the tree or these lists, so each pass works on a copy or snapshot and
 * checks again before each call.
 */
#include "core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cassert>
#include <cstdio>

namespace rt {

namespace {
// The constructor saves the previous value and the destructor restores it, so runtimes nest and
// must be destroyed in reverse order of creation.
Runtime* g_current = nullptr;

// Taps and presses go to the nearest object that can take them: shapes and
// bitmaps pass them to their parent.
DisplayObject* interactive(DisplayObject* o) {
    while (o && (dynamic_cast<Shape*>(o) || dynamic_cast<Bitmap*>(o))) o = o->parent();
    return o;
}

bool isWithin(const DisplayObject* o, const DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}
}  // namespace

Runtime::Runtime(const Pack& pack, const ClassRegistry& registry, RuntimeServices services)
    : library_(pack, registry), services_(std::move(services)) {
    assert(services_.audio && services_.platform);
    previous_ = g_current;
    g_current = this;
    stage_ = std::make_shared<Stage>();
    stage_->name = "stage";
    stage_->stageWidth = pack.stageWidth;
    stage_->stageHeight = pack.stageHeight;
    // Shared by all runtimes given no random source, so a later one continues the sequence where
    // an earlier one left it.
    static SeededRandom fallback;
    if (!services_.random) services_.random = &fallback;
}

Runtime::~Runtime() {
    if (root_) stage_->removeChild(root_.get());
    root_.reset();
    stage_->removeChildren();
    // Restored last, so code run while the tree is taken down still finds this runtime current.
    g_current = previous_;
}

Runtime& Runtime::current() {
    assert(g_current && "no runtime is current");
    return *g_current;
}

bool Runtime::hasCurrent() { return g_current != nullptr; }

std::shared_ptr<MovieClip> Runtime::startRoot() {
    root_ = library_.createAs<MovieClip>(pack().root);
    if (!root_) return nullptr;
    root_->name = "root";
    // The root joins the stage before initialize(), so its first-frame work can already reach the
    // stage. An unknown root symbol, or one that is no clip, returned null above.
    stage_->addChild(root_);
    root_->initialize();
    return root_;
}

// --- time

void Runtime::tick() {
    ++ticks_;
    // The first tick has no predecessor and reports one nominal interval; later, ticks at 1000 and
    // 1040 ms give 40.
    double dt = ticks_ == 1 ? frameIntervalMs() : nowMs_ - lastTickMs_;
    lastTickMs_ = nowMs_;
    flushInput();
    runTimers(nowMs_);
    advanceClips();
    broadcastEnterFrame();
    runTickers(dt);
}

void Runtime::skip(double ms) {
    nowMs_ += std::max(0.0, ms);
    // Hides the jump from tickers. With a 40 ms interval, skip(5000) at 1000 sets the clock to
    // 6000 and the last tick to 5960, so a tick there reports 40, not 5000 or more. Timers passed
    // over fire in that tick.
    if (ticks_ > 0) lastTickMs_ = nowMs_ - frameIntervalMs();
}

static bool playsThrough(const DisplayObject& o) {
    if (auto* c = dynamic_cast<const MovieClip*>(&o); c && c->isPlaying() && c->totalFrames() > 1) return true;
    if (auto* k = dynamic_cast<const Container*>(&o))
        for (auto& ch : k->children())
            if (playsThrough(*ch)) return true;
    return false;
}

bool Runtime::still() const {
    if (!input_.empty()) return false;
    for (auto& t : tickers_) {
        if (!t.fn || (t.guarded && t.guard.expired())) continue;
        // A ticker without a busy function counts as always busy. Pending timers are not
        // considered here; nextTimerDue() reports them.
        if (!t.busy || t.busy()) return false;
    }
    return !playsThrough(*stage_);
}

std::optional<double> Runtime::nextTimerDue() const {
    std::optional<double> due;
    for (auto& t : timers_) {
        if (t.guarded && t.guard.expired()) continue;
        if (!due || t.due < *due) due = t.due;
    }
    return due;
}

double Runtime::frameIntervalMs() const {
    double interval = 1000.0 / pack().frameRate;
    // A negative or NaN rate ends here, while a rate of 0 gives infinity, which the clamp brings
    // to the same maximum. A rate of 25 gives 40 ms before clamping.
    if (std::isnan(interval) || interval <= 0) return kMaxFrameIntervalMs;
    return std::clamp(interval, kMinFrameIntervalMs, kMaxFrameIntervalMs);
}

void Runtime::advance(double ms) {
    double end = nowMs_ + ms;
    double interval = frameIntervalMs();
    // Before the first tick, time counts from where the clock stood when it
    // was first advanced, so many small steps still reach a tick.
    if (ticks_ == 0 && !advanceStarted_) {
        lastTickMs_ = nowMs_;
        advanceStarted_ = true;
    }
    // With a 40 ms interval and the last tick at 0, advance(100) ticks at 40 and 80 and leaves the
    // clock at 100; a further advance(20) ticks at 120. The tolerance in the loop keeps rounding
    // from delaying a tick.
    double next = lastTickMs_ + interval;
    // Each tick moves the clock on (`next` beyond the last tick), however
    // far the clock has run.
    while (next <= end + 1e-9 && next > lastTickMs_) {
        nowMs_ = next;
        tick();
        next = lastTickMs_ + interval;
    }
    nowMs_ = end;
}

int Runtime::setTimeout(double ms, std::function<void()> fn, std::weak_ptr<char> guard) {
    int id = nextId_++;
    // An empty weak_ptr also reads as expired, so this flag is what tells a timer without a guard
    // from one whose owner has died.
    bool guarded = !guard.expired();
    timers_.push_back({id, nowMs_ + std::max(0.0, ms), std::move(fn), std::move(guard), guarded});
    if (traceTimers) trace("timer " + std::to_string(id) + " set " + std::to_string(int(ms)) + " ms");
    return id;
}

void Runtime::clearTimeout(int id) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](auto& t) { return t.id == id; }), timers_.end());
}

void Runtime::runTimers(double untilMs) {
    // Due timers are taken out of the list before any runs, so callbacks can set timers freely; a
    // new one waits for the next runTimers() call, even with no delay.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= untilMs + 1e-9) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    // Equal due times run in the order they were set: ids 3 and 2 due at 50 and id 9 due at 40 run
    // as 9, 2, 3.
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
    for (auto& t : due) {
        // Checked just before the call, since an earlier callback in this batch may have destroyed
        // the owner.
        if (t.guarded && t.guard.expired()) continue;
        if (traceTimers) trace("timer " + std::to_string(t.id) + " fire");
        t.fn();
    }
}

int Runtime::addTicker(std::function<void(double)> fn, std::weak_ptr<char> guard, std::function<bool()> busy) {
    int id = nextId_++;
    bool guarded = !guard.expired();
    tickers_.push_back({id, std::move(fn), std::move(guard), guarded, std::move(busy)});
    return id;
}

void Runtime::removeTicker(int id) {
    // Only empties the entry; runTickers() erases it at its end, so removal during a pass does not
    // shift the list.
    for (auto& t : tickers_)
        if (t.id == id) t.fn = nullptr;
}

void Runtime::runTickers(double dt) {
    // Callbacks may add tickers and so reallocate the list. Those added now first run on the next
    // tick.
    auto copy = tickers_;
    for (auto& t : copy) {
        if (t.guarded && t.guard.expired()) continue;
        // A ticker removed by an earlier one in this tick is skipped.
        auto live = std::find_if(tickers_.begin(), tickers_.end(), [&](auto& x) { return x.id == t.id; });
        if (live == tickers_.end() || !live->fn) continue;
        // Copied because a ticker that removes itself clears the stored function while it is
        // running.
        auto fn = live->fn;
        fn(dt);
    }
    tickers_.erase(std::remove_if(tickers_.begin(), tickers_.end(),
                                  [](auto& t) { return !t.fn || (t.guarded && t.guard.expired()); }),
                   tickers_.end());
}

static void collectClips(const std::shared_ptr<DisplayObject>& o, std::vector<std::shared_ptr<MovieClip>>& out) {
    if (auto c = std::dynamic_pointer_cast<MovieClip>(o)) out.push_back(c);
    if (auto k = std::dynamic_pointer_cast<Container>(o))
        for (auto& ch : k->children()) collectClips(ch, out);
}

void Runtime::advanceClips() {
    std::vector<std::shared_ptr<MovieClip>> clips;
    // Clips are listed parents first and kept alive by the list. One attached during the pass is
    // not in it, and one taken off the stage is skipped.
    collectClips(stage_, clips);
    for (auto& c : clips)
        if (c->onStage()) c->advance();
}

static void collectEnterFrame(const std::shared_ptr<DisplayObject>& o,
                              std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (o->hasEventListener(EventType::ENTER_FRAME)) out.push_back(o);
    if (auto k = std::dynamic_pointer_cast<Container>(o))
        for (auto& ch : k->children()) collectEnterFrame(ch, out);
}

void Runtime::broadcastEnterFrame() {
    std::vector<std::shared_ptr<DisplayObject>> objs;
    // An object that gains its first listener during this pass is first notified on the next tick.
    collectEnterFrame(stage_, objs);
    for (auto& o : objs) {
        if (!o->onStage()) continue;
        Event e(EventType::ENTER_FRAME);
        e.target = o.get();
        o->notifyListeners(e);
    }
}

// --- input

void Runtime::queue(Input in, std::optional<double> at) {
    in.at = at.value_or(nowMs_);
    input_.push_back(std::move(in));
}

void Runtime::pointerDown(double x, double y, std::optional<double> at) { queue({Input::Down, x, y}, at); }
void Runtime::pointerMove(double x, double y, std::optional<double> at) { queue({Input::Move, x, y}, at); }
void Runtime::pointerUp(double x, double y, std::optional<double> at) { queue({Input::Up, x, y}, at); }
void Runtime::keyDown(unsigned charCode, unsigned keyCode, std::optional<double> at) {
    Input in{Input::Key};
    in.charCode = charCode;
    in.keyCode = keyCode;
    queue(std::move(in), at);
}
void Runtime::textInput(const std::string& utf8, std::optional<double> at) {
    Input in{Input::Text};
    in.text = utf8;
    queue(std::move(in), at);
}

void Runtime::tap(double x, double y) {
    pointerDown(x, y);
    pointerUp(x, y);
    // The clock does not move, so if a tick already ran at this time the tickers get a dt of 0.
    tick();
}

void Runtime::flushInput() {
    while (!input_.empty()) {
        // The timers that fell due before this input came go first; one of
        // them may queue more input, which then waits its turn behind.
        runTimers(std::min(input_.front().at, nowMs_));
        // A timer callback may itself call tick() and drain the queue.
        if (input_.empty()) break;
        Input in = std::move(input_.front());
        // Popped before handling, so a handler that queues input or ticks does not meet this one
        // again.
        input_.pop_front();
        handle(in);
    }
}

void Runtime::setFocus(TextField* field) {
    if (field && !field->isInput()) field = nullptr;
    // The same address with an expired reference is a new field in a dead one's place, and still
    // has to take the focus.
    if (field == focus_ && (!field || !focusRef_.expired())) return;
    focus_ = field;
    focusRef_ = field ? field->weak_from_this() : std::weak_ptr<DisplayObject>{};
    platform().showKeyboard(field != nullptr);
}

void Runtime::handle(const Input& in) {
    if (focus_ && focusRef_.expired()) focus_ = nullptr;
    switch (in.kind) {
    case Input::Down:
    case Input::Move:
    case Input::Up: {
        // A point off the stage (a bar beside a canvas of another shape than
        // the screen) reaches nothing there, though a scrolled page may reach
        // past the stage's edge: a press off it starts nothing and its moves
        // and release go nowhere; a press on the stage is followed to its
        // release wherever the finger goes, the stage taking what falls off it.
        bool off = in.x < 0 || in.y < 0 || in.x >= stage_->stageWidth || in.y >= stage_->stageHeight;
        if (off && (in.kind == Input::Down || !pressed_)) break;
        DisplayObject* hit = off ? nullptr : interactive(stage_->hitTest(in.x, in.y));
        // The shared hold keeps the target alive when a listener removes it during the dispatch.
        std::shared_ptr<DisplayObject> target = hit ? hit->shared_from_this() : stage_;
        const char* type = in.kind == Input::Down   ? EventType::POINTER_DOWN
                           : in.kind == Input::Move ? EventType::POINTER_MOVE
                                                    : EventType::POINTER_UP;
        if (in.kind == Input::Down) {
            pressed_ = true;
            pressTarget_ = target;
            // A press on anything but an input field clears the focus.
            setFocus(dynamic_cast<TextField*>(target.get()));
        }
        PointerEvent e(type, in.x, in.y);
        Point local = target->globalToLocal({in.x, in.y});
        e.localX = local.x;
        e.localY = local.y;
        target->dispatchEvent(e);
        if (in.kind == Input::Up) {
            // An object destroyed since the press gives null here and no tap. The press state is
            // cleared before TAP goes out, so its listeners see the press as over.
            auto pressed = pressTarget_.lock();
            bool wasPressed = pressed_;
            pressed_ = false;
            pressTarget_.reset();
            // A tap: released over the object that was pressed.
            if (wasPressed && pressed && pressed.get() != stage_.get() && pressed->onStage() &&
                isWithin(target.get(), pressed.get())) {
                // The tap goes to the pressed object, not the one under the release. Pressing a
                // container and releasing over its child taps the container; pressing the child
                // and releasing on the container beside it taps nothing.
                PointerEvent t(EventType::TAP, in.x, in.y);
                Point l = pressed->globalToLocal({in.x, in.y});
                t.localX = l.x;
                t.localY = l.y;
                pressed->dispatchEvent(t);
            }
        }
        break;
    }
    case Input::Key: {
        DisplayObject* target = focus_ ? static_cast<DisplayObject*>(focus_) : stage_.get();
        auto keep = target->shared_from_this();
        KeyboardEvent e(EventType::KEY_DOWN, in.charCode, in.keyCode);
        target->dispatchEvent(e);
        // Focus is read again because a KEY_DOWN listener may have moved it; 8 is the ASCII
        // backspace.
        if (focus_ && in.charCode == 8) focus_->backspace();
        break;
    }
    case Input::Text:
        if (focus_) focus_->typeText(toU32(in.text));
        break;
    }
}

// --- output

void Runtime::trace(const std::string& line) {
    if (!services_.trace) return;
    char buf[32];
    // Whole milliseconds, right-aligned in eight columns so that trace lines align.
    std::snprintf(buf, sizeof buf, "%8.0f ", nowMs_);
    services_.trace(buf + line);
}

void Runtime::debug(const std::string& message) {
    if (services_.debug) services_.debug(message);
    trace("debug " + message);
}

void Runtime::traceFrame(const MovieClip& clip, bool jumped) {
    // Clips without a name are left out of the trace.
    if (!traceFrames || !services_.trace || clip.name.empty()) return;
    std::string line = "frame " + pathOf(clip) + " " + std::to_string(clip.currentFrame());
    if (auto l = clip.currentLabel()) line += " " + *l;
    if (jumped) line += " (goto)";
    trace(line);
}

std::string Runtime::pathOf(const DisplayObject& o) {
    std::vector<std::string> names;
    // Collected from the object upwards, stopping below the stage, then reversed: "ok" in an
    // unnamed clip under the root gives "root.?.ok".
    for (const DisplayObject* p = &o; p && !dynamic_cast<const Stage*>(p); p = p->parent())
        names.push_back(p->name.empty() ? "?" : p->name);
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!out.empty()) out += ".";
        out += *it;
    }
    return out;
}

RuntimeServices FakeServices::services(const std::string& storeDir) {
    RuntimeServices s;
    // The result points into this object, and its trace and debug functions capture it, so it must
    // outlive any runtime using them.
    s.audio = &audio;
    s.platform = &platform;
    s.rating = &rating;
    s.snapshots = &snapshots;
    s.random = &random;
    s.storeDir = storeDir;
    s.trace = [this](const std::string& l) { traceLines.push_back(l); };
    s.debug = [this](const std::string& l) { debugLines.push_back(l); };
    return s;
}

}  // namespace rt

/*
 * Drives a game world frame by frame: step() advances the clocks, then calls systems, component
 * callbacks, routines and deferred calls in a fixed order. Components enter through
 * componentAttached(), wake() or enableComponent(), which set state flags and fill the lists that
 * step() walks. Callbacks may create, stop or destroy things at any moment, so stopping and
 * destroying just set marks, and compact() erases the marked entries and frees memory as the last
 * act of a frame. Routines are stacks of coroutine handles that drive() resumes and runRoutines()
 * checks for being due. The current world is a process-wide pointer, which each new world takes
 * over and hands back when it is destroyed.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/schema.h"

namespace engine {
namespace {
// Newest world. Together with previous_ it forms a chain, so nested worlds must be destroyed in
// reverse order of their making.
World* gCurrent = nullptr;
// Slack in seconds for time comparisons, so that rounding in summed frame times does not push an
// event one frame later.
constexpr double kEps = 1e-6;

// A function-local static is built on first use, so registration also works from the initialisers
// of other static objects.
std::vector<std::function<void()>>& staticResets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

// A negative scale becomes 0, which stops scaled time while unscaled time runs on. The frame's
// delta is computed at the top of step(), so a change made during a frame shows from the next one.
void Time::setTimeScale(double s) {
    if (s < 0) s = 0;
    if (s == scale_) return;
    scale_ = s;
    char buf[64];
    std::snprintf(buf, sizeof buf, "timescale %g", s);
    trace(buf);
}

// The resets run once this world is current, so a reset function can already call world().
World::World() : previous_(gCurrent) {
    gCurrent = this;
    for (auto& fn : staticResets()) fn();
}

// Coroutine frames go first, while the components and objects their locals may refer to still
// exist. gCurrent is restored last, so destructors that run here still find this world.
World::~World() {
    for (auto& r : routines_)
        for (auto h : r->stack) h.destroy();
    routines_.clear();
    invokes_.clear();
    scenes_.clear();
    graveObjects_.clear();
    graveComponents_.clear();
    graveScenes_.clear();
    components_.clear();
    services_.clear();
    gCurrent = previous_;
}

World& World::current() {
    if (!gCurrent) {
        std::fprintf(stderr, "engine: no world exists\n");
        std::abort();
    }
    return *gCurrent;
}

bool World::exists() {
    return gCurrent != nullptr;
}

// The function runs each time a world is constructed from now on, not for one that already exists.
void World::addStaticReset(std::function<void()> fn) {
    staticResets().push_back(std::move(fn));
}

// Keeps one failing callback from ending the frame for the others. With object Hero, type Mover
// and what "update", the log reads "error in Hero Mover.update: " and the exception's text.
void World::guarded(const char* what, const Component* c, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        std::string who = c ? c->type().name + "." : std::string();
        if (c && c->gameObject()) who = c->gameObject()->name() + " " + who;
        logLine("error in " + who + what + ": " + e.what());
    }
}

// ---- Frame
// ---------------------------------------------------------------------------------------

void World::step(double dt) {
    // The very first frame has no elapsed time, so that the first scene starts at time zero.
    if (time_.frame_ == 0) dt = 0;
    // A negative dt counts as 0 and a long stall is cut: 0.5 s becomes 1/3 s. At scale 1 this
    // bounds the loop below to 17 physics steps in a frame.
    dt = std::clamp(dt, 0.0, kMaxFrameTime);
    // Counted before any callback runs, so a wait or deferred call made in this frame records this
    // number and is not yet past it.
    ++time_.frame_;
    time_.unscaledDelta_ = dt;
    time_.delta_ = dt * time_.scale_;
    time_.unscaledTime_ += dt;
    time_.time_ += time_.delta_;

    scenes_.processPending();
    runSystems(Phase::Input);
    runStarts();
    // The remainder carries over. With fixedTime_ 0 and time_ 0.05, steps run at 0.02 and 0.04,
    // and the last 0.01 s counts towards the next frame.
    while (time_.fixedTime_ + time_.fixedDelta_ <= time_.time_ + kEps) {
        time_.fixedTime_ += time_.fixedDelta_;
        fixedStep();
    }
    runStarts();
    // The count is taken once, so components registered by an update are not visited in this pass.
    // Access is by index because registering may reallocate the vector; nothing is erased from it
    // before compact().
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->state().destroyed || !c->state().started || !c->isActiveAndEnabled()) continue;
        guarded("update", c, [c] { c->update(); });
    }
    // Scaled names the main pass here: it also serves NextFrame, Real and Until waits.
    runRoutines(WaitKind::Scaled);
    runInvokes();
    runSystems(Phase::Tweens);
    // Components added since the update pass are counted now but skipped, as they have not
    // started.
    n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->state().destroyed || !c->state().started || !c->isActiveAndEnabled()) continue;
        guarded("lateUpdate", c, [c] { c->lateUpdate(); });
    }
    runSystems(Phase::Render);
    runRoutines(WaitKind::EndOfFrame);

    // The queue is moved out because onDestroy may call destroyLater(). Such new entries land in
    // the emptied member and wait for the next frame, as do entries not yet due.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& d : queue) {
        if (d.at > time_.time_ + kEps) {
            destroyQueue_.push_back(std::move(d));
            continue;
        }
        if (Object* o = d.obj.get()) destroyNow(o);
        if (Component* c = d.comp.get()) destroyNow(c);
    }
    compact();
}

// During the step deltaTime() returns the fixed delta, so the same movement code works in update
// and fixedUpdate; the frame's own delta is put back afterwards.
void World::fixedStep() {
    time_.inFixed_ = true;
    double savedDelta = time_.delta_;
    time_.delta_ = time_.fixedDelta_;
    runSystems(Phase::Physics);
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->state().destroyed || !c->state().started || !c->isActiveAndEnabled()) continue;
        guarded("fixedUpdate", c, [c] { c->fixedUpdate(); });
    }
    // Counted before the routines run. A routine that began its wait in this step's fixedUpdate at
    // count 7 sees 8 and resumes now; if it waits again it records 8 and needs the next step.
    ++fixedCount_;
    runRoutines(WaitKind::PhysicsStep);
    time_.delta_ = savedDelta;
    time_.inFixed_ = false;
}

void World::runSystems(Phase p) {
    // The size is read afresh each round, so a system added for this phase during the pass still
    // runs in it.
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].phase != p) continue;
        auto fn = systems_[i].fn;  // a system may add or remove systems
        try {
            fn();
        } catch (const std::exception& e) {
            logLine(std::string("error in engine system: ") + e.what());
        }
    }
}

// Ids count up and are not reused after removal, so an old id cannot hit a newer system.
int World::addSystem(Phase phase, std::function<void()> fn) {
    int id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(fn)});
    return id;
}

void World::removeSystem(int id) {
    systems_.erase(
        std::remove_if(systems_.begin(), systems_.end(), [id](auto& s) { return s.id == id; }),
        systems_.end());
}

// Reads the queue's size each round, so a component enabled by another's start() is started in the
// same pass.
void World::runStarts() {
    if (startQueue_.empty()) return;
    std::vector<Component*> later;
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (c->state().destroyed || c->state().started) continue;
        if (!c->isActiveAndEnabled()) {
            // Kept with startQueued still true, so that enabling it again does not queue it twice.
            later.push_back(c);
            continue;
        }
        // Set before the call: start() runs once even if it throws or toggles its own component.
        c->state().started = true;
        c->state().startQueued = false;
        guarded("start", c, [c] { c->start(); });
    }
    startQueue_ = std::move(later);
}

// Order matters: raw pointers leave the lists and coroutine frames are destroyed before the graves
// are cleared, because both may refer to the memory freed there.
void World::compact() {
    if (compactNeeded_) {
        components_.erase(std::remove_if(components_.begin(), components_.end(),
                                         [](Component* c) { return c->state().destroyed; }),
                          components_.end());
        startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                         [](Component* c) { return c->state().destroyed; }),
                          startQueue_.end());
        compactNeeded_ = false;
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<RoutineState>& r) {
                                       // A coroutine may be destroyed only while it is suspended,
                                       // so a running one stays for a later call.
                                       if (!r->cancelled || r->running) return false;
                                       for (auto h : r->stack) h.destroy();
                                       r->stack.clear();
                                       return true;
                                   }),
                    routines_.end());
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](auto& v) { return v.cancelled; }),
        invokes_.end());
    // Nothing of the engine points at a destroyed component any more: its object lets it go. (An
    // object destroyed meanwhile is freed whole below.)
    for (auto& owner : componentSweep_)
        if (Object* o = owner.get()) o->releaseDestroyedComponents(graveComponents_);
    componentSweep_.clear();
    graveComponents_.clear();
    graveObjects_.clear();
    graveScenes_.clear();
}

// ---- Lifecycle
// -----------------------------------------------------------------------------------

void World::componentAttached(Component* c) {
    // On an inactive object nothing happens yet, not even awake; wake() comes back here once the
    // object is active.
    if (!c->gameObject()->activeInHierarchy()) return;
    Object& o = c->object();
    (void)o;
    if (!c->state().registered) {
        // Both flags are set before awake() is called, so a nested wake() from inside it neither
        // registers nor awakes the component again.
        c->state().registered = true;
        components_.push_back(c);
    }
    if (!c->state().awoken) {
        c->state().awoken = true;
        guarded("awake", c, [c] { c->awake(); });
    }
    if (c->state().destroyed) return;
    if (c->enabled()) enableComponent(c);
}

// Parents wake before children. Callbacks may add components, deactivate the subtree or destroy
// it, hence the index loops and the check of keep and the active state after each call.
void World::wake(Object& root) {
    if (root.destroyed() || !root.activeInHierarchy() || !root.isLive()) return;
    Ref<Object> keep(&root);
    for (size_t i = 0; i < root.components().size(); ++i) {
        Component* c = root.components()[i].get();
        if (c->state().destroyed) continue;
        componentAttached(c);
        if (!keep || !root.activeInHierarchy()) return;
    }
    for (size_t i = 0; i < root.children().size(); ++i) {
        Object* ch = root.children()[i].get();
        if (ch->activeInHierarchy()) wake(*ch);
        if (!keep || !root.activeInHierarchy()) return;
    }
}

// Stops the routines of disabled components too, whereas disabling a single component leaves its
// routines running. Deferred calls are not cancelled here and still fire on an inactive object.
void World::sleep(Object& root) {
    for (size_t i = 0; i < root.components().size(); ++i) {
        Component* c = root.components()[i].get();
        if (c->state().destroyed) continue;
        if (c->state().enabledState) {
            c->state().enabledState = false;
            guarded("onDisable", c, [c] { c->onDisable(); });
        }
        stopRoutinesOf(c);
    }
    for (size_t i = 0; i < root.children().size(); ++i) sleep(*root.children()[i]);
}

// enabledState records that onEnable was delivered, while enabled() is the wish of the user.
// Comparing against the former keeps onEnable and onDisable strictly alternating.
void World::enableComponent(Component* c) {
    if (!c->gameObject()->isLive() || !c->isActiveAndEnabled()) return;
    if (!c->state().awoken) {
        // This runs awake first and then calls back here with awoken set, so the recursion ends
        // after one round.
        componentAttached(c);
        return;
    }
    if (!c->state().registered) {
        c->state().registered = true;
        components_.push_back(c);
    }
    if (!c->state().enabledState) {
        c->state().enabledState = true;
        guarded("onEnable", c, [c] { c->onEnable(); });
    }
    // Start happens once in a component's life, so enabling it again later does not queue it. The
    // destroyed check covers an onEnable that destroyed its own component.
    if (!c->state().started && !c->state().startQueued && !c->state().destroyed) {
        c->state().startQueued = true;
        startQueue_.push_back(c);
    }
}

void World::disableComponent(Component* c) {
    if (c->state().enabledState) {
        c->state().enabledState = false;
        guarded("onDisable", c, [c] { c->onDisable(); });
    }
}

namespace {
// Takes a snapshot, parents first, so that onDestroy callbacks can change the tree while the
// caller walks the list. The pointers hold until compact().
void collectComponents(Object& o, std::vector<Component*>& out) {
    for (auto& c : o.components())
        if (!c->state().destroyed) out.push_back(c.get());
    for (auto& ch : o.children()) collectComponents(*ch, out);
}
}  // namespace

// onDisable comes first for an active subtree, then onDestroy for components that had awoken in a
// live scene. The objects are marked destroyed after these callbacks, which can therefore still
// use them.
void World::destroyNow(Object* o) {
    if (!o || o->destroyed()) return;
    bool live = o->isLive();
    if (live && o->activeInHierarchy()) sleep(*o);
    std::vector<Component*> comps;
    collectComponents(*o, comps);
    for (Component* c : comps) {
        stopRoutinesOf(c);
        cancelInvoke(c, {}, true);
        if (live && c->state().awoken && !c->state().destroyed) {
            guarded("onDestroy", c, [c] { c->onDestroy(); });
        }
    }
    if (o->destroyed()) return;  // an onDestroy destroyed it already
    o->markDestroyedRecursive();
    compactNeeded_ = true;
    if (auto owned = o->detach()) bury(std::move(owned));
}

// The component stays in its object's list until compact() sweeps it out, so index loops over that
// list further up the call stack keep their positions.
void World::destroyNow(Component* c) {
    if (!c || c->state().destroyed) return;
    bool live = c->gameObject()->isLive();
    disableComponent(c);
    stopRoutinesOf(c);
    cancelInvoke(c, {}, true);
    if (live && c->state().awoken) guarded("onDestroy", c, [c] { c->onDestroy(); });
    if (c->state().destroyed) return;  // its onDestroy destroyed it already
    c->markDestroyed();
    compactNeeded_ = true;
    componentSweep_.emplace_back(c->gameObject());
}

// The delay is in scaled seconds: 0.5 asked at time 2.0 takes effect at the end of the first frame
// that reaches 2.5. Zero or less means the end of the current frame.
void World::destroyLater(Object* o, double delay) {
    destroyQueue_.push_back({Ref<Object>(o), {}, time_.time_ + std::max(0.0, delay)});
}

void World::destroyLater(Component* c) {
    destroyQueue_.push_back({{}, Ref<Component>(c), time_.time_});
}

// Ownership waits here until compact(), since the lists and callers up the stack may still hold
// raw pointers.
void World::bury(std::unique_ptr<Object> o) {
    graveObjects_.push_back(std::move(o));
}
void World::bury(std::unique_ptr<Component> c) {
    graveComponents_.push_back(std::move(c));
}
void World::bury(std::unique_ptr<Scene> s) {
    graveScenes_.push_back(std::move(s));
}

// Disabled and inactive components are told too, provided they have awoken.
void World::setPaused(bool paused) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->state().destroyed || !c->state().awoken) continue;
        guarded("onApplicationPause", c, [c, paused] { c->onApplicationPause(paused); });
    }
}

// ---- Finding
// -------------------------------------------------------------------------------------

namespace {
Object* findIn(Object& o, std::string_view name) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name() == name) return &o;
    for (auto& c : o.children())
        if (Object* f = findIn(*c, name)) return f;
    return nullptr;
}
}  // namespace

// "Canvas/Panel/Ok" looks for an object named Canvas at any depth, then asks it for "Panel/Ok". If
// that fails or the hit is inactive, the search goes on with the next Canvas. The walk cannot stop
// early, so result guards the first match.
Object* World::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    Object* result = nullptr;
    forEachObject([&](Object& o, int) {
        if (result || o.name() != first) return;
        if (slash == std::string_view::npos) {
            result = &o;
            return;
        }
        Object* f = o.find(path.substr(slash + 1));
        if (f && f->activeInHierarchy()) result = f;
    });
    (void)findIn;
    return result;
}

Object* World::findWithTag(std::string_view tag) const {
    Object* result = nullptr;
    forEachObject([&](Object& o, int) {
        if (!result && o.tag() == tag) result = &o;
    });
    return result;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    forEachObject([&](Object& o, int) {
        if (o.tag() == tag) out.push_back(&o);
    });
    return out;
}

namespace {
// Visits a parent before its children. With activeOnly, an inactive object cuts off its whole
// subtree.
void walk(Object& o, int depth, bool activeOnly, const std::function<void(Object&, int)>& fn) {
    if (o.destroyed() || (activeOnly && !o.activeInHierarchy())) return;
    fn(o, depth);
    for (size_t i = 0; i < o.children().size(); ++i)
        walk(*o.children()[i], depth + 1, activeOnly, fn);
}
}  // namespace

void World::forEachObject(const std::function<void(Object&, int)>& fn, bool activeOnly) const {
    for (Scene* s : scenes_.hierarchyOrder()) {
        if (!s->live()) continue;
        for (size_t i = 0; i < s->roots().size(); ++i) walk(*s->roots()[i], 0, activeOnly, fn);
    }
}

// ---- Routines
// ------------------------------------------------------------------------------------

RoutineHandle World::startRoutine(Component* owner, Routine r) {
    if (!r) return {};
    if (!owner || owner->state().destroyed || !owner->gameObject()->activeInHierarchy()) {
        logLine("routine not started: " + (owner ? owner->gameObject()->name() : std::string("?")) +
                " is inactive");
        return {};
    }
    // Kept on the heap so its address holds while routines_ grows; the coroutine promises and
    // current_ point at it.
    auto st = std::make_unique<RoutineState>();
    st->id = nextRoutineId_++;
    st->owner = Ref<Component>(owner);
    st->ownerRaw = owner;
    // Ownership of the coroutine frame passes to the stack. From here drive(), compact() or the
    // world's destructor destroys it.
    Routine::Handle h = r.release();
    h.promise().state = st.get();
    st->stack.push_back(h);
    RoutineState* raw = st.get();
    routines_.push_back(std::move(st));
    // The body runs up to its first wait before startRoutine returns. If it finishes at once, the
    // returned handle already reports not running.
    drive(*raw);
    return {raw->id};
}

// Resumes the innermost coroutine until one waits. If A awaits B, A's resume pushes B and the loop
// runs B; when B is done it is popped and A goes on in the same call. A routine that stops itself
// still runs to its next suspension, and the loop then ends.
void World::drive(RoutineState& s) {
    s.running = true;
    // A routine may start another from its body, which nests this call, so the outer one is
    // remembered and restored.
    RoutineState* prev = current_;
    current_ = &s;
    while (!s.stack.empty() && !s.cancelled) {
        Routine::Handle h = s.stack.back();
        s.wait = WaitKind::None;
        s.pushedChild = false;
        h.resume();
        if (h.done()) {
            // Taken out first, because the promise holding it dies with the frame.
            std::exception_ptr err = h.promise().error;
            s.stack.pop_back();
            h.destroy();
            if (err) {
                try {
                    std::rethrow_exception(err);
                } catch (const std::exception& e) {
                    std::string who = s.owner ? s.ownerRaw->gameObject()->name() + " " +
                                                    s.ownerRaw->type().name + "."
                                              : std::string();
                    logLine("error in " + who + "routine: " + e.what());
                } catch (...) {
                    logLine("error in routine");
                }
                // An error in a sub-routine ends the whole stack: the awaiting parents are not
                // resumed, and compact() destroys their frames.
                s.cancelled = true;
                break;
            }
            continue;  // the awaiting parent goes on now
        }
        if (s.pushedChild) continue;  // run the sub-routine up to its first wait
        break;
    }
    // A finished routine counts as cancelled too, which makes running() false and lets compact()
    // erase it.
    if (s.stack.empty()) s.cancelled = true;
    current_ = prev;
    s.running = false;
}

// Notes when the wait began as well as when it ends. Through sinceFrame even a wait of 0 seconds
// lasts until the next frame.
void World::suspendCurrent(Routine::Handle h, const WaitAwaiter& w) {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->wait = w.kind;
    s->sinceFrame = time_.frame_;
    s->sinceFixed = fixedCount_;
    s->condition = w.condition;
    if (w.kind == WaitKind::Scaled) s->until = time_.time_ + w.seconds;
    if (w.kind == WaitKind::Real) s->until = time_.unscaledTime_ + w.seconds;
}

// Parent and child share one state, so a wait inside the child suspends the whole stack.
void World::pushChild(Routine::Handle parent, Routine::Handle child) {
    RoutineState* s = parent.promise().state;
    child.promise().state = s;
    s->stack.push_back(child);
    s->pushedChild = true;
}

// Each routine is resumed at most once per pass. Those started during the pass lie beyond n and
// have already run to their first wait.
void World::runRoutines(WaitKind phase) {
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        if (s.cancelled || s.running) continue;
        Component* owner = s.owner.get();
        // An inactive or destroyed owner ends the routine for good; activating the object again
        // does not revive it. A merely disabled component keeps its routines.
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            s.cancelled = true;
            continue;
        }
        bool due = false;
        long long f = time_.frame_;
        switch (s.wait) {
            case WaitKind::NextFrame:
                due = phase == WaitKind::Scaled && f > s.sinceFrame;
                break;
            case WaitKind::Scaled:
                due =
                    phase == WaitKind::Scaled && f > s.sinceFrame && time_.time_ + kEps >= s.until;
                break;
            case WaitKind::Real:
                due = phase == WaitKind::Scaled && f > s.sinceFrame &&
                      time_.unscaledTime_ + kEps >= s.until;
                break;
            case WaitKind::Until:
                if (phase == WaitKind::Scaled && f > s.sinceFrame) {
                    try {
                        // Asked once per frame, starting with the frame after the wait began. An
                        // empty condition does not become due.
                        due = s.condition && s.condition();
                    } catch (const std::exception& e) {
                        logLine(std::string("error in routine condition: ") + e.what());
                        s.cancelled = true;
                    }
                }
                break;
            case WaitKind::EndOfFrame:
                // No frame check: a wait begun during update ends in this same frame, and one
                // begun in this pass ends in the next frame's.
                due = phase == WaitKind::EndOfFrame;
                break;
            case WaitKind::PhysicsStep:
                due = phase == WaitKind::PhysicsStep && fixedCount_ > s.sinceFixed;
                break;
            case WaitKind::None:
                break;
        }
        // Checked again because the condition itself may have stopped the routine.
        if (due && !s.cancelled) drive(s);
    }
}

// Just marks, since the routine may be the one running now. An unknown or finished id changes
// nothing.
void World::stopRoutine(RoutineHandle h) {
    for (auto& r : routines_)
        if (r->id == h.id) r->cancelled = true;
}

void World::stopRoutinesOf(const Component* owner) {
    // Compares the raw address, which still matches when the Ref no longer yields the component.
    for (auto& r : routines_)
        if (r->ownerRaw == owner) r->cancelled = true;
}

bool World::routineRunning(unsigned long long id) const {
    for (auto& r : routines_)
        if (r->id == id) return !r->cancelled;
    return false;
}

// ---- Deferred calls
// ------------------------------------------------------------------------------

void World::invoke(Component* c, std::string_view method, double delay, double rate, bool repeat) {
    // The method must be bound and take no argument; otherwise the request is logged and dropped
    // now, not when it would be due.
    const ErasedMethod* m = c->type().findMethod(method);
    if (!m || m->arg != ArgKind::None) {
        logLine("invoke: " + c->type().name + " has no bound method " + std::string(method));
        return;
    }
    Invoke v;
    v.target = Ref<Component>(c);
    v.raw = c;
    v.method = std::string(method);
    v.due = time_.time_ + std::max(0.0, delay);
    v.rate = rate;
    v.repeat = repeat;
    v.sinceFrame = time_.frame_;
    invokes_.push_back(std::move(v));
}

// Entries are reached by index and the name is copied, because the called method may invoke()
// again and reallocate the vector.
void World::runInvokes() {
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) continue;
        Component* c = invokes_[i].target.get();
        if (!c) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time_.frame_ <= invokes_[i].sinceFrame || time_.time_ + kEps < invokes_[i].due)
            continue;
        std::string name = invokes_[i].method;
        // Rescheduled from the due time, not from now, so lateness does not add up. There is one
        // call per frame at most: rate 0.1 with frames of 0.25 s gives one call each frame. A rate
        // of 0 or less fires once.
        if (invokes_[i].repeat && invokes_[i].rate > 0)
            invokes_[i].due += invokes_[i].rate;
        else
            invokes_[i].cancelled = true;
        // The entry is updated before this call, so the method can cancel its own repetition, and
        // a one-time call no longer counts as pending inside it.
        guarded(name.c_str(), c, [c, &name] { c->type().call(*c, name); });
    }
}

void World::cancelInvoke(const Component* c, std::string_view method, bool all) {
    for (auto& v : invokes_)
        if (v.raw == c && (all || v.method == method)) v.cancelled = true;
}

bool World::isInvoking(const Component* c, std::string_view method, bool any) const {
    for (auto& v : invokes_)
        if (!v.cancelled && v.raw == c && (any || v.method == method)) return true;
    return false;
}

// ---- Component and routine glue
// ------------------------------------------------------------------

Component::~Component() = default;

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the calls below, because enableComponent() reads it. Outside a live scene this
    // is all that happens, and componentAttached() honours the flag later.
    enabled_ = on;
    if (!object_ || !object_->isLive() || state_.destroyed) return;
    if (on)
        world().enableComponent(this);
    else
        world().disableComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !state_.destroyed;
}

RoutineHandle Component::startRoutine(Routine routine) {
    return world().startRoutine(this, std::move(routine));
}
void Component::stopRoutine(RoutineHandle handle) {
    world().stopRoutine(handle);
}
void Component::stopAllRoutines() {
    world().stopRoutinesOf(this);
}
void Component::invoke(std::string_view m, double delay) {
    world().invoke(this, m, delay, 0, false);
}
void Component::invokeRepeating(std::string_view m, double delay, double rate) {
    world().invoke(this, m, delay, rate, true);
}
void Component::cancelInvoke(std::string_view m) {
    world().cancelInvoke(this, m, false);
}
void Component::cancelInvoke() {
    world().cancelInvoke(this, {}, true);
}
bool Component::isInvoking(std::string_view m) const {
    return world().isInvoking(this, m, false);
}
bool Component::isInvoking() const {
    return world().isInvoking(this, {}, true);
}

bool RoutineHandle::running() const {
    // The world's existence is tested first because world() aborts without one, and a handle may
    // outlive its world.
    return id != 0 && World::exists() && world().routineRunning(id);
}

void Routine::await_suspend(Handle parent) {
    // The child is not resumed here; drive() does that once the parent's resume() has returned, so
    // nesting does not deepen the call stack.
    world().pushChild(parent, release());
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    world().suspendCurrent(h, *this);
}

}  // namespace engine

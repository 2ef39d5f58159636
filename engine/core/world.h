// The world: time, the frame loop, scenes, the scheduler of routines and deferred calls.
//
// One thread. The order of one frame (step) is fixed here and nowhere else:
//   1. scene loads and unloads that are due (see scene.h)
//   2. input: the Input systems (event system: pointer and key events to components)
//   3. starts of components that have not started yet
//   4. fixed physics steps: as many of 0.02 s of scaled time as the frame's scaled time holds; each
//      runs the Physics systems (trigger enter/stay/exit), the components' fixedUpdate, and resumes
//      routines waiting for the next physics step
//   5. starts again (components made during input or physics), so start always precedes update
//   6. per-frame callbacks: update of every started, enabled, active component, in creation order
//   7. routines that are due, then deferred calls that are due
//   8. the Tween systems
//   9. late per-frame callbacks (lateUpdate)
//  10. the Render systems
//  11. end-of-frame routines
//  12. deferred destruction (Object::destroy), then memory of destroyed objects and components is
//      freed (a component destroyed on a living object leaves that object's list)
// Scaled time = unscaled time x the global time scale; one frame's unscaled time is capped at a
// third of a second. A wait ends at the first frame whose time has reached its end (with a
// tolerance of a microsecond, so 120 frames of 1/60 s make two seconds exactly).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace engine {

class Time {
  public:
    double time() const { return time_; }                  // scaled seconds since start
    double unscaledTime() const { return unscaledTime_; }  // real seconds since start
    double deltaTime() const { return delta_; }
    double unscaledDeltaTime() const { return unscaledDelta_; }
    double fixedDeltaTime() const { return fixedDelta_; }
    double timeScale() const { return scale_; }
    // Changes the global time scale (trace: `timescale X` when it changes).
    void setTimeScale(double s);
    long long frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixed_; }

  private:
    friend class World;
    double time_ = 0, unscaledTime_ = 0, delta_ = 0, unscaledDelta_ = 0, fixedDelta_ = 0.02;
    double scale_ = 1, fixedTime_ = 0;
    long long frame_ = 0;
    bool inFixed_ = false;
};

enum class Phase { Input, Physics, Tweens, Render };

struct RoutineState {
    unsigned long long id = 0;
    Ref<Component> owner;
    Component* ownerRaw = nullptr;
    std::vector<Routine::Handle> stack;  // innermost last
    WaitKind wait = WaitKind::None;
    double until = 0;
    long long sinceFrame = 0;
    long long sinceFixed = 0;
    std::function<bool()> condition;
    bool pushedChild = false;
    bool cancelled = false;
    bool running = false;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this thread (the most recently made one that still exists).
    static World& current();
    static bool exists();

    Time& time() { return time_; }
    SceneManager& scenes() { return scenes_; }

    // Runs one frame of `unscaledSeconds` (capped at 1/3 s).
    void step(double unscaledSeconds);
    static constexpr double kMaxFrameTime = 1.0 / 3.0;

    // Engine modules hook their work into the frame. Systems of one phase run in the order added.
    int addSystem(Phase phase, std::function<void()> fn);
    void removeSystem(int id);

    // Named engine services of other modules (the UI event system, the physics world...), owned
    // here so that they live and die with the world. Keyed by a name the module chooses.
    template <class T>
    T& service(const std::string& key) {
        auto it = services_.find(key);
        if (it == services_.end()) {
            it = services_.emplace(key, std::shared_ptr<void>(std::make_shared<T>())).first;
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* findService(const std::string& key) const {
        auto it = services_.find(key);
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Finding, across live scenes in hierarchy order; active objects only unless stated.
    Object* find(std::string_view nameOrPath) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (Scene* s : scenes_.hierarchyOrder()) {
            if (!s->live()) continue;
            for (auto& r : s->roots())
                if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : scenes_.hierarchyOrder()) {
            if (!s->live()) continue;
            for (auto& r : s->roots())
                for (auto* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
        return out;
    }
    void forEachObject(const std::function<void(Object&, int depth)>& fn,
                       bool activeOnly = true) const;

    // The app goes to the background or comes back (onApplicationPause on every live component).
    void setPaused(bool paused);

    // Called before/after a whole-process reset of static app state (tests make several worlds).
    static void addStaticReset(std::function<void()> fn);

    // ---- Engine internals (Object, Component, SceneManager) ----
    void componentAttached(Component* c);
    void wake(Object& root);   // awake/onEnable for a newly live or newly active subtree
    void sleep(Object& root);  // onDisable and routine stop for a subtree going inactive
    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void destroyNow(Object* o);
    void destroyNow(Component* c);
    void destroyLater(Object* o, double delay);
    void destroyLater(Component* c);
    void bury(std::unique_ptr<Object> o);
    void bury(std::unique_ptr<Component> c);
    void bury(std::unique_ptr<Scene> s);

    RoutineHandle startRoutine(Component* owner, Routine r);
    void stopRoutine(RoutineHandle h);
    void stopRoutinesOf(const Component* owner);
    bool routineRunning(unsigned long long id) const;
    void suspendCurrent(Routine::Handle h, const WaitAwaiter& w);
    void pushChild(Routine::Handle parent, Routine::Handle child);

    void invoke(Component* c, std::string_view method, double delay, double rate, bool repeat);
    void cancelInvoke(const Component* c, std::string_view method, bool all);
    bool isInvoking(const Component* c, std::string_view method, bool any) const;

    // Runs fn, logging any exception escaping it with `what` as context.
    static void guarded(const char* what, const Component* c, const std::function<void()>& fn);

  private:
    void runStarts();
    void fixedStep();
    void runRoutines(WaitKind phase);
    void runInvokes();
    void drive(RoutineState& s);
    void runSystems(Phase p);
    void compact();

    struct Invoke {
        Ref<Component> target;
        const Component* raw = nullptr;
        std::string method;
        double due = 0;
        double rate = 0;
        bool repeat = false;
        bool cancelled = false;
        long long sinceFrame = 0;
    };
    struct System {
        int id;
        Phase phase;
        std::function<void()> fn;
    };
    struct LaterDestroy {
        Ref<Object> obj;
        Ref<Component> comp;
        double at;
    };

    World* previous_ = nullptr;
    Time time_;
    SceneManager scenes_;
    std::vector<Component*> components_;  // live-scene components, creation order
    std::vector<Component*> startQueue_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    RoutineState* current_ = nullptr;
    unsigned long long nextRoutineId_ = 1;
    std::vector<Invoke> invokes_;
    std::vector<System> systems_;
    int nextSystemId_ = 1;
    std::vector<LaterDestroy> destroyQueue_;
    std::vector<std::unique_ptr<Object>> graveObjects_;
    std::vector<std::unique_ptr<Component>> graveComponents_;
    std::vector<Ref<Object>> componentSweep_;  // living objects holding destroyed components
    std::vector<std::unique_ptr<Scene>> graveScenes_;
    std::map<std::string, std::shared_ptr<void>> services_;
    bool compactNeeded_ = false;
    long long fixedCount_ = 0;
};

// Shorthands for the current world.
inline World& world() {
    return World::current();
}
inline Time& gameTime() {
    return World::current().time();
}

}  // namespace engine

// Components: the behaviour attached to scene objects.
//
// Callbacks, in the order the engine makes them for one component:
//   awake()      once, when the component first exists in a live scene on an active object
//   onEnable()   each time it becomes enabled and active (right after awake the first time)
//   start()      once, before its first fixedUpdate()/update(); only while enabled and active
//   fixedUpdate() each physics step, update() each frame, lateUpdate() each frame after tweens
//   onDisable()  each time it stops being enabled and active (also before destruction)
//   onDestroy()  once, when destroyed, if awake() had run
// Only components of live scenes (loaded and activated) get callbacks; templates and scenes that
// are still loading are dormant. An exception thrown from a callback is logged and the frame goes
// on.
//
// Routines (stepped coroutines) and deferred calls by method name belong to a component: routines
// stop when the component's object is deactivated or destroyed, deferred calls when it is
// destroyed.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/events.h"
#include "engine/core/ref.h"

namespace engine {

class Object;
class ComponentType;
class Routine;
class World;

// Identifies a running routine; reads as finished once the routine has ended or been stopped.
struct RoutineHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
    bool running() const;
};

class Component : public Lifetime {
  public:
    Component() = default;
    ~Component() override;

    Object& object() const { return *object_; }
    Object* gameObject() const { return object_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual const ComponentType& type() const = 0;

    // Lifecycle callbacks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Trigger callbacks (physics): `other` is the other collider component.
    virtual void onTriggerEnter(Component& /*other*/) {}
    virtual void onTriggerStay(Component& /*other*/) {}
    virtual void onTriggerExit(Component& /*other*/) {}

    // Pointer callbacks (UI event system). pointerHandlers() says which of them this component
    // answers; the event goes to the nearest object above the hit that has an answering component.
    virtual unsigned pointerHandlers() const { return 0; }
    virtual void onPointerDown(PointerEvent&) {}
    virtual void onPointerUp(PointerEvent&) {}
    virtual void onPointerClick(PointerEvent&) {}
    virtual void onBeginDrag(PointerEvent&) {}
    virtual void onDrag(PointerEvent&) {}
    virtual void onEndDrag(PointerEvent&) {}
    virtual void onPointerEnter(PointerEvent&) {}
    virtual void onPointerExit(PointerEvent&) {}

    // The app goes to the background (paused) or comes back.
    virtual void onApplicationPause(bool /*paused*/) {}

    // Routines. Starting one runs it at once up to its first wait. A routine cannot be started on
    // an inactive object (logged, returns an empty handle).
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Deferred calls of a bound method (no argument) by name, in scaled seconds.
    void invoke(std::string_view method, double delay);
    void invokeRepeating(std::string_view method, double delay, double rate);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;
    bool isInvoking() const;

    // Engine bookkeeping (used by World and Object).
    struct State {
        bool awoken = false;
        bool started = false;
        bool enabledState = false;  // onEnable has run without a matching onDisable
        bool startQueued = false;
        bool destroyed = false;
        bool registered = false;  // in the world's list of live components
    };
    State& state() { return state_; }
    const State& state() const { return state_; }
    void bindObject(Object* o) { object_ = o; }
    void markDestroyed() {
        state_.destroyed = true;
        endLife();
    }
    void setEnabledRaw(bool on) { enabled_ = on; }

  private:
    Object* object_ = nullptr;
    bool enabled_ = true;
    State state_;
};

}  // namespace engine

// Inside a component class: names its type for the registry, schemas and deferred calls.
#define ENGINE_COMPONENT(T) ENGINE_COMPONENT_NAMED(T, #T)
// The same, for a class whose name in content differs from its C++ name (content keeps the name
// it was authored with; the code reads in plain words).
#define ENGINE_COMPONENT_NAMED(T, NAME)                    \
  public:                                                  \
    static constexpr const char* kTypeName = NAME;         \
    const ::engine::ComponentType& type() const override { \
        return ::engine::componentType<T>();               \
    }                                                      \
                                                           \
  private:

namespace engine {
template <class T>
const ComponentType& componentType();
}

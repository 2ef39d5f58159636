// Singleton<T>: the single-instance base of the app's service components (the analytics facade,
// the push-notification component, the content opener, the review prompt, the service start-up).
//
// There is one registered instance per component type T. `Instance()` returns it, and when none is
// registered it first looks for a component of type T in the loaded scenes (active objects only)
// and registers that, so a scene's own component is found even when another component asks for it
// before it has been created itself; only when there is none does it make a new object named after
// T, with a T on it. A T that is created while another T is registered destroys its whole object,
// so content may put the component into several scenes and the first one wins.
//
// `dontDestroy` (authored) makes the registered instance a root object of the persistent scene, so
// it outlives every scene load and unload; without it the instance dies with its scene and the next
// `Instance()` finds or makes another.
//
// The registered instance is a weak reference: it reads as absent once its object is destroyed, and
// in every new engine::World.
//
// A derived component that needs awake() of its own overrides it and calls Singleton<T>::awake()
// first; isTheInstance() then says whether this component was kept.
//
// Meets: EventLog (shell), PushNotification and OpenContent (services), and the later service
// components built on it.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/core/world.h"

template <class T>
class Singleton : public engine::Component {
  public:
    // Authored: keep the registered instance across scene loads.
    bool dontDestroy = false;

    // The registered instance of T, found in the loaded scenes or made on first use.
    static T* Instance() {
        if (T* t = m_Instance.get()) return t;
        if (T* found = engine::world().findObjectOfType<T>()) {
            m_Instance = found;
            return found;
        }
        engine::Object* o = engine::Object::create(T::kTypeName);
        // The new component's awake registers it (it finds itself registered or the slot empty).
        T* made = o->addComponent<T>();
        m_Instance = made;
        return made;
    }

    // The registered instance if there is one, without looking or making one.
    static T* InstanceIfAny() { return m_Instance.get(); }

    bool isTheInstance() const { return m_Instance.get() == static_cast<const T*>(this); }

    void awake() override {
        T* self = static_cast<T*>(this);
        T* registered = m_Instance.get();
        if (registered && registered != self) {
            // Another one is already in service: this copy (and its object) goes.
            engine::Object::destroy(gameObject());
            return;
        }
        m_Instance = self;
        if (dontDestroy) {
            object().setParent(nullptr);
            engine::Object::dontDestroyOnLoad(gameObject());
        }
    }

    static void describe(engine::Schema<Singleton<T>>& s) {
        s.field("dontDestroy", &Singleton<T>::dontDestroy);
    }

  protected:
    Singleton() = default;

  private:
    static inline engine::Ref<T> m_Instance;
};

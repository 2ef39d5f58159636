// StaticEvent<T>: a lesson-wide list of listeners, each a method of a live component of type T.
//
// The lessons' shared events ("every letter plays now", "every letter takes its position") are
// static lists the pieces add themselves to. The listeners are weak: a piece destroyed between
// items drops out by itself, so firing never reaches freed memory even when a piece's disable
// handler did not run. Firing calls the listeners in the order they were added; a listener added
// or removed while the event fires takes effect from the next firing.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

template <class T>
class StaticEvent {
  public:
    using Method = void (T::*)();

    void add(T* target, Method m) { listeners_.push_back({engine::Ref<T>(target), m}); }

    // Removes the first listener that is this target's method (as a delegate list would).
    void remove(T* target, Method m) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) {
            return l.target.get() == target && l.method == m;
        });
        if (it != listeners_.end()) listeners_.erase(it);
    }

    void fire() {
        std::vector<Listener> now = listeners_;
        for (auto& l : now)
            if (T* t = l.target.get()) (t->*l.method)();
    }

    void clear() { listeners_.clear(); }
    // The listeners whose components still live.
    std::size_t size() const {
        return static_cast<std::size_t>(
            std::count_if(listeners_.begin(), listeners_.end(),
                          [](const Listener& l) { return bool(l.target); }));
    }

  private:
    struct Listener {
        engine::Ref<T> target;
        Method method;
    };
    std::vector<Listener> listeners_;
};

// Button: a tap (pointer down and up over it, without a drag) calls its click bindings.
//
// The authored `onClick` bindings run first, then the listeners added at run time, in the order
// added. Nothing runs while the button is not interactable. Pressing an interactable button makes
// it the event system's current selection, so a click handler can ask which button was tapped.
// A button does not take drags: inside a scroll view, a drag that starts on a button moves the view
// and cancels the click.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/schema.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
    ENGINE_COMPONENT(Button)
  public:
    Signal onClick;

    // Returns an id for removeListener.
    int addListener(std::function<void()> fn);
    void removeListener(int id);
    void removeAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Runs the click (bindings, then listeners) as a tap would, if interactable.
    void click();

    unsigned pointerHandlers() const override { return kPointerDown | kPointerUp | kPointerClick; }
    void onPointerClick(PointerEvent& e) override;

    static void describe(Schema<Button>& s) {
        s.field("interactable", static_cast<bool Button::*>(&Selectable::interactable))
            .field("onClick", &Button::onClick);
    }

  private:
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace engine

#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

int Button::addListener(std::function<void()> fn) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

void Button::removeListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

void Button::removeAllListeners() {
    listeners_.clear();
}

void Button::click() {
    if (!isInteractable()) return;
    fire(onClick);
    // A listener may add or remove listeners (or destroy the button): run the ones present now.
    auto now = listeners_;
    Ref<Component> self(this);
    for (auto& l : now) {
        if (!self) break;
        World::guarded("button listener", this, l.fn);
    }
}

void Button::onPointerClick(PointerEvent&) {
    click();
}

ENGINE_REGISTER_COMPONENT(Button);

}  // namespace engine

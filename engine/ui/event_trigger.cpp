/*
 * Binds an object's pointer events to authored calls and run-time listeners. pointerHandlers()
 * tells the event system which kinds have either, and each callback ends in run(), which fires the
 * authored calls before the listeners.
 */
#include "engine/ui/event_trigger.h"

#include "engine/core/world.h"

namespace engine {

namespace {
// Indexed by the enum's value, so the order must match TriggerEvent: "Drag" sits at 4.
const char* const kEventNames[] = {"PointerDown", "PointerUp", "PointerClick",
                                   "BeginDrag",   "Drag",      "EndDrag"};
}

const char* triggerEventName(TriggerEvent e) {
    return kEventNames[int(e)];
}

void FieldCodec<TriggerEvent, void>::decode(const Json& j, TriggerEvent& out, LoadContext& ctx) {
    if (j.is_string()) {
        std::string name = j.get<std::string>();
        for (int i = 0; i < 6; ++i)
            if (name == kEventNames[i]) {
                out = TriggerEvent(i);
                return;
            }
        // On both error paths out keeps its earlier value.
        ctx.error("unknown pointer event '" + name +
                  "' (expected PointerDown, PointerUp, PointerClick, BeginDrag, Drag or EndDrag)");
        return;
    }
    decodeError(ctx, j, "an event name");
}

void EventTrigger::addListener(TriggerEvent e, std::function<void(PointerEvent&)> fn) {
    listeners_.push_back({e, std::move(fn)});
}

namespace {
unsigned bitOf(TriggerEvent e) {
    switch (e) {
        case TriggerEvent::PointerDown:
            return kPointerDown;
        case TriggerEvent::PointerUp:
            return kPointerUp;
        case TriggerEvent::PointerClick:
            return kPointerClick;
        case TriggerEvent::BeginDrag:
            return kBeginDrag;
        case TriggerEvent::Drag:
            return kDrag;
        case TriggerEvent::EndDrag:
            return kEndDrag;
    }
    return 0;
}
}  // namespace

unsigned EventTrigger::pointerHandlers() const {
    // Worked out on each call, so a listener added later is answered without further registration.
    unsigned mask = 0;
    for (auto& e : entries) mask |= bitOf(e.event);
    for (auto& l : listeners_) mask |= bitOf(l.event);
    return mask;
}

void EventTrigger::run(TriggerEvent kind, PointerEvent& e) {
    Ref<Component> self(this);
    for (auto& entry : entries)
        if (entry.event == kind) fire(entry.calls);
    // An authored call may have destroyed this component, so the handle is tested before
    // listeners_ is read.
    if (!self) return;
    // Iterating over a copy lets a listener add another; the new one first runs on the next event.
    auto now = listeners_;
    for (auto& l : now)
        if (l.event == kind) World::guarded("event trigger listener", this, [&l, &e] { l.fn(e); });
}

ENGINE_REGISTER_COMPONENT(EventTrigger);

}  // namespace engine

// EventTrigger: pointer events of its object bound to methods in content.
//
//   {"type": "EventTrigger", "entries": [
//       {"event": "PointerDown", "calls": [{"target": "../Lesson", "method": "SliderTrueEvent"}]},
//       {"event": "PointerUp",   "calls": [{"target": "../Lesson", "method":
//       "SliderFalseEvent"}]}]}
//
// Events: "PointerDown", "PointerUp", "PointerClick", "BeginDrag", "Drag", "EndDrag"; any other
// name is a load error. A trigger answers only the events it has entries (or run-time listeners)
// for, so a trigger for taps on a wagon of a scroll view leaves drags to the scroll view.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/schema.h"

namespace engine {

enum class TriggerEvent { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

template <>
struct FieldCodec<TriggerEvent, void> {
    static void decode(const Json& j, TriggerEvent& out, LoadContext& ctx);
    static void copy(const TriggerEvent& s, TriggerEvent& d, const CloneMap&) { d = s; }
};
const char* triggerEventName(TriggerEvent e);

struct EventTriggerEntry {
    TriggerEvent event = TriggerEvent::PointerDown;
    Signal calls;
    static void describe(Schema<EventTriggerEntry>& s) {
        s.field("event", &EventTriggerEntry::event).field("calls", &EventTriggerEntry::calls);
    }
};

class EventTrigger : public Component {
    ENGINE_COMPONENT(EventTrigger)
  public:
    std::vector<EventTriggerEntry> entries;

    // A run-time listener for one kind of event (after the authored calls).
    void addListener(TriggerEvent e, std::function<void(PointerEvent&)> fn);

    unsigned pointerHandlers() const override;
    void onPointerDown(PointerEvent& e) override { run(TriggerEvent::PointerDown, e); }
    void onPointerUp(PointerEvent& e) override { run(TriggerEvent::PointerUp, e); }
    void onPointerClick(PointerEvent& e) override { run(TriggerEvent::PointerClick, e); }
    void onBeginDrag(PointerEvent& e) override { run(TriggerEvent::BeginDrag, e); }
    void onDrag(PointerEvent& e) override { run(TriggerEvent::Drag, e); }
    void onEndDrag(PointerEvent& e) override { run(TriggerEvent::EndDrag, e); }

    static void describe(Schema<EventTrigger>& s) { s.field("entries", &EventTrigger::entries); }

  private:
    void run(TriggerEvent kind, PointerEvent& e);
    struct Listener {
        TriggerEvent event;
        std::function<void(PointerEvent&)> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace engine

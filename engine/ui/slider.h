// Slider: a value in [minValue, maxValue] set by dragging its handle or pressing its track.
//
// Children as authored in common UI kits: a fill area holding `fillRect`, and a handle slide area
// holding `handleRect`. The value runs left to right along the handle's parent rectangle (the
// slide area; without a handle, the fill's parent; without either, the slider's own rectangle).
// Pressing the track jumps the value to the finger; pressing the handle keeps the finger's offset
// from the handle's centre, so the handle does not jump. A slider drags from the first movement
// (no drag threshold). Each frame the handle's anchors are set to the value (anchorMin.x =
// anchorMax.x = normalised value) and the fill's right anchor likewise (anchorMin.x = 0).
// Press and release are not the slider's business: content binds them with an EventTrigger on the
// slider object ("PointerDown", "PointerUp").
//
// onValueChanged runs when the value changes (by setValue or the finger): bindings to a method
// taking a float get the new value, other bindings run with their authored argument; run-time
// listeners get the value.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/schema.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public Selectable, public DragReceiver {
    ENGINE_COMPONENT(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Ref<Object> handleRect;
    Ref<Object> fillRect;
    Signal onValueChanged;

    // Clamps (and rounds, with wholeNumbers), moves the handle, and notifies when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    int addListener(std::function<void(float)> fn);
    void removeAllListeners();

    // Places the handle and fill for the current value (the engine does it every frame too).
    void updateVisuals();

    unsigned pointerHandlers() const override { return kPointerDown | kDrag; }
    bool useDragThreshold() const override { return false; }
    void onPointerDown(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;
    void onEnable() override;
    void lateUpdate() override;

    static void describe(Schema<Slider>& s) {
        s.field("interactable", static_cast<bool Slider::*>(&Selectable::interactable))
            .field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("value", &Slider::value)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("handleRect", &Slider::handleRect)
            .field("fillRect", &Slider::fillRect)
            .field("onValueChanged", &Slider::onValueChanged);
    }

  private:
    float clampValue(float v) const;
    void setFromPointer(Vec2 screen);
    void notify();
    Object* track() const;

    Vec2 offset_;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine

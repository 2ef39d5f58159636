/*
 * Turns pointer positions into a value within the limits and shows it through the anchors of the
 * fill and the handle. Presses and drags end in setValue, which clamps, updates the visuals and
 * notifies only if the value really changed. Enabling and late updates clamp and redraw without
 * notifying, so fields that were written directly show up without a callback.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace engine {

float Slider::clampValue(float v) const {
    // The limits may be given in reverse, such as 10 to 0, but std::clamp needs the lower one
    // first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // An empty range has no position within it, and computing one would divide by zero.
    if (minValue == maxValue) return 0;
    return clamp01(inverseLerp(minValue, maxValue, value));
}

void Slider::setNormalizedValue(float t) {
    setValue(lerpf(minValue, maxValue, clamp01(t)));
}

void Slider::setValueWithoutNotify(float v) {
    value = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    float before = value;
    setValueWithoutNotify(v);
    // Compares after clamping: asking for 12 on a slider from 0 to 10 that already stands at 10
    // notifies nobody.
    if (value != before) notify();
}

int Slider::addListener(std::function<void(float)> fn) {
    listeners_.push_back(std::move(fn));
    return static_cast<int>(listeners_.size());
}

void Slider::removeAllListeners() {
    listeners_.clear();
}

void Slider::notify() {
    float v = value;
    for (auto& b : onValueChanged) {
        // A bound method that takes a float gets the slider's value; others keep their own
        // argument.
        World::guarded(b.methodName.c_str(), b.target.get(), [&b, v] {
            if (b.method && b.method->arg == ArgKind::Float && b.target && b.type) {
                b.method->call(b.type->cast(b.target.get()), CallArg(v));
            } else {
                b.call();
            }
        });
    }
    // Works on a copy, because a listener may add or clear listeners while the loop runs. Such
    // changes count from the next notification.
    auto now = listeners_;
    for (auto& fn : now) World::guarded("slider listener", this, [&fn, v] { fn(v); });
}

Object* Slider::track() const {
    // The handle's and fill's anchors are fractions of their parent, so the pointer has to be
    // measured against that same rectangle.
    if (Object* h = handleRect.get()) return h->parent() ? h->parent() : gameObject();
    if (Object* f = fillRect.get()) return f->parent() ? f->parent() : gameObject();
    return gameObject();
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (Object* f = fillRect.get()) {
        RectData& r = f->rect();
        r.anchorMin.x = 0;
        r.anchorMax.x = t;
    }
    if (Object* h = handleRect.get()) {
        RectData& r = h->rect();
        r.anchorMin.x = r.anchorMax.x = t;
    }
}

void Slider::setFromPointer(Vec2 screen) {
    Object* area = track();
    if (!area || !area->hasRect()) return;
    Rect r = area->localRect();
    if (r.w <= 0) return;
    Vec2 local = ui::screenToLocal(*area, screen) - offset_;
    // On a track that starts at -100 and is 200 wide, a local x of 50 gives 150 / 200 = 0.75.
    // Positions beyond the ends are clamped by the call.
    setNormalizedValue((local.x - r.x) / r.w);
}

void Slider::onPointerDown(PointerEvent& e) {
    if (!isInteractable()) return;
    // Clears the offset of an earlier grab, which would otherwise shift a press on the bare track.
    offset_ = {};
    Object* h = handleRect.get();
    if (h && h->activeInHierarchy() && h->hasRect()) {
        Rect hr = ui::screenRect(*h);
        if (hr.contains(e.position)) {
            // Keep the finger where it took hold of the handle.
            Object* area = track();
            Vec2 handleCentre =
                area->inverseTransformPoint(h->transformPoint(Vec3(h->localRect().center()))).xy();
            // Taking hold 6 units right of the centre stores 6, which later drags subtract. The
            // press itself leaves the value alone, so the handle does not jump.
            offset_ = ui::screenToLocal(*area, e.position) - handleCentre;
            return;
        }
    }
    setFromPointer(e.position);
}

void Slider::onDrag(PointerEvent& e) {
    if (!isInteractable()) return;
    setFromPointer(e.position);
}

void Slider::onEnable() {
    value = clampValue(value);
    updateVisuals();
}

void Slider::lateUpdate() {
    value = clampValue(value);
    updateVisuals();
}

ENGINE_REGISTER_COMPONENT(Slider);

}  // namespace engine

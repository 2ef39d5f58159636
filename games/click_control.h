// ClickControl: the cooldown of taps on the wheel and the reset button. SetClickOff refuses them
// for a while; a later SetClickOff does not cancel an earlier re-enable, so the first one due
// opens them again.
//
// ObjectClicker: a second, plain tap detector of the spin handle: a release over the handle
// restarts the spin at once, with no cooldown and even while a spin runs. Our spinner scene does
// not carry it (RotateNeedle is its tap detector); it is here for scenes that want a handle that
// answers every release.
// Meets: RotateNeedle, Needle and Controller (SetClickOff, isClick).
#pragma once

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/input.h"

class ClickControl : public engine::Component {
    ENGINE_COMPONENT(ClickControl)
  public:
    inline static engine::Ref<ClickControl> instance;
    bool isClick = true;

    void SetClickOff(float seconds);
    void EnableSetClickOn();

    void awake() override;

    static void describe(engine::Schema<ClickControl>& s) {
        s.field("isClick", &ClickControl::isClick)
            .method("SetClickOff", &ClickControl::SetClickOff)
            .method("EnableSetClickOn", &ClickControl::EnableSetClickOn);
    }
};

class ObjectClicker : public engine::Component {
    ENGINE_COMPONENT(ObjectClicker)
  public:
    inline static engine::Ref<ObjectClicker> instance;
    bool isTouched = false;
    bool isTouchMoved = false;
    bool isNeedleTouchMoved = false;
    bool isNeedleTouch = false;

    void awake() override;
    void update() override;

    static void describe(engine::Schema<ObjectClicker>&) {}
};

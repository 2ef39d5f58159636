/*
 * Holds the tap cooldown as a flag with a timed re-enable, and separately turns the first touch of
 * the frame into needle clicks. Both components keep a static instance, taken by the first one to
 * awake. The cooldown only keeps the flag; whoever handles a tap has to ask it.
 */
#include "games/click_control.h"

#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "games/needle.h"

namespace {
const bool kStaticsReset = [] {
    // A filled instance would keep awake from claiming it, so a reset empties both.
    engine::World::addStaticReset([] {
        ClickControl::instance = nullptr;
        ObjectClicker::instance = nullptr;
    });
    return true;
}();

bool onHandle(engine::Vec2 screen) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    engine::Vec3 world = cam->screenToWorld(screen);
    for (engine::Collider2D* c : engine::physics::overlapPoint({world.x, world.y}))
        if (c->object().name() == "NeedleClickGO") return true;
    return false;
}
}  // namespace

void ClickControl::awake() {
    if (!instance) instance = this;
}

void ClickControl::SetClickOff(float seconds) {
    isClick = false;
    invoke("EnableSetClickOn", seconds);
}

void ClickControl::EnableSetClickOn() {
    isClick = true;
}

void ObjectClicker::awake() {
    if (!instance) instance = this;
}

void ObjectClicker::update() {
    if (engine::Input::touchCount() == 0) return;
    engine::Touch touch = engine::Input::getTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            isTouched = true;
            isNeedleTouch = onHandle(engine::Input::mousePosition());
            break;
        case engine::TouchPhase::Moved:
            isTouchMoved = true;
            if (isTouched && isNeedleTouch) isNeedleTouchMoved = true;
            break;
        case engine::TouchPhase::Ended:
            // The flags are cleared before the handle test, which looks only at the release point:
            // a touch that began elsewhere still clicks the needle.
            isTouched = isTouchMoved = isNeedleTouchMoved = isNeedleTouch = false;
            if (onHandle(engine::Input::mousePosition()))
                if (Needle* needle = Needle::instance.get()) needle->OnClickNeedle();
            break;
        default:
            break;
    }
}

ENGINE_REGISTER_COMPONENT(ClickControl);
ENGINE_REGISTER_COMPONENT(ObjectClicker);

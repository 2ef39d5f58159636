/*
 * Each frame, update reads the first touch, measures how fast the handle turned since the last
 * frame, and then lets it rest, follow the finger or coast. The touch comes first because onOBJ
 * decides whether a still handle counts as resting. Needle waits on isNeedleRotation, which is
 * cleared only at rest, and is armed here either by a turn or by an accepted tap.
 */
#include "games/rotate_needle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "games/click_control.h"
#include "games/needle.h"
#include "games/spinner.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { RotateNeedle::instance = nullptr; });
    return true;
}();

constexpr float kPi = 3.14159265358979f;

bool spinning() {
    Spinner* s = Spinner::instance.get();
    return s && s->isStartSpin;
}

engine::Vec2 toWorld(engine::Vec2 screen) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return screen;
    engine::Vec3 w = cam->screenToWorld(screen);
    return {w.x, w.y};
}

// Looks through every collider under the point, so one overlapping the handle does not hide it.
bool hitsHandle(engine::Vec2 screen) {
    for (engine::Collider2D* c : engine::physics::overlapPoint(toWorld(screen)))
        if (c->object().name() == "NeedleClickGO") return true;
    return false;
}

void setColourText(const char* text) {
    if (Needle* needle = Needle::instance.get())
        if (engine::Text* t = needle->selectedValueTxt.get()) t->text = text;
}

void armNeedle() {
    if (Needle* needle = Needle::instance.get()) needle->isOneTime = true;
}
}  // namespace

// acos covers only 0 to 180, so a downward direction is mirrored: straight down gives 90, then 360
// - 90 = 270. Coinciding points give 0.
float RotateNeedle::angleBetweenPoints(engine::Vec2 p1, engine::Vec2 p2) {
    const double vx = double(p2.x) - p1.x, vy = double(p2.y) - p1.y;
    const double len = std::sqrt(vx * vx + vy * vy);
    double b = 0;
    if (len >= 1e-15) b = std::acos(std::clamp(vx / len, -1.0, 1.0)) * 180.0 / kPi;
    return static_cast<float>(vy < 0 ? 360.0 - b : b);
}

// Takes the short way round across 0: from 350 to 10 the difference 340 becomes -20, a
// counter-clockwise turn, and a limit of 12 makes it -12.
float RotateNeedle::TurnBetween(float previous, float current, float limit) {
    float d = std::fmod(previous - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180) d -= 360.0f;
    if (std::fabs(d) > limit) d = d < 0 ? -limit : limit;
    return d;
}

void RotateNeedle::awake() {
    if (!instance) instance = this;
}

void RotateNeedle::start() {
    onOBJ = false;
    // Without this, a handle placed at an angle would seem to have turned there from 0 in the
    // first update.
    lastframval = handleAngle();
}

float RotateNeedle::handleAngle() const {
    float z = std::fmod(object().localEuler().z, 360.0f);
    if (z < 0) z += 360.0f;
    return z;
}

void RotateNeedle::turnHandle(float clockwise) {
    engine::Vec3 e = object().localEuler();
    // Local z grows counter-clockwise, hence the subtraction for a clockwise turn.
    e.z -= clockwise;
    object().setLocalEuler(e);
}

void RotateNeedle::tapStart() {
    if (isNeedleRotation || spinning()) return;
    ClickControl* click = ClickControl::instance.get();
    // A missing ClickControl refuses the tap as well.
    if (!click || !click->isClick) return;
    click->SetClickOff(4);
    armNeedle();
    if (Needle* needle = Needle::instance.get()) needle->OnClickNeedle();
}

void RotateNeedle::update() {
    if (spinning()) return;

    // The first touch.
    if (engine::Input::touchCount() > 0) {
        engine::Touch touch = engine::Input::getTouch(0);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                _StartTouch = touch;
                isNeedleMove = false;
                if (hitsHandle(touch.position)) {
                    onOBJ = true;
                    TouchDistanceFlt = 1;
                }
                break;
            case engine::TouchPhase::Moved:
                isNeedleMove = true;
                _CurrentTouch = touch;
                // Straight-line distance from the start, not the path travelled. A full circle can
                // end within 30 pixels, but tapStart still refuses it because isNeedleRotation is
                // set.
                TouchDistanceFlt = (_CurrentTouch.position - _StartTouch.position).length();
                break;
            case engine::TouchPhase::Ended:
                // A release on the handle arms the needle only with the spin it starts: a tap
                // refused by the cooldown (or during a turn) must not pick the segment the needle
                // happens to rest on. Turning the handle arms it frame by frame.
                if (hitsHandle(touch.position) && (!isNeedleMove || TouchDistanceFlt <= 30))
                    tapStart();
                onOBJ = false;
                isNeedleMove = false;
                break;
            default:
                break;
        }
    }

    // The handle's angular speed.
    const float z = handleAngle();
    const float dt = static_cast<float>(engine::world().time().deltaTime());
    // Crossing 0 reads as a jump, 359 to 1 as 358 degrees, which still just means moving. A frame
    // of zero length counts as still.
    dif = dt > 0 ? std::fabs((lastframval - z) / dt) : 0;
    lastframval = z;

    // At rest?
    if (dif <= 1 && !onOBJ) {
        stopRotate = false;
        if (isNeedleRotation) {
            rotval = object().localEuler().z;
            isNeedleRotation = false;
        }
        return;
    }
    // True here only while a finger holds the handle still, since a still handle without a finger
    // has already returned.
    stopRotate = dif <= 1;

    // The finger turns the handle, or it coasts.
    const engine::Vec2 centre{object().position().x, object().position().y};
    if (engine::Input::getMouseButtonDown(0) && onOBJ) {
        // The first frame of a hold only records the finger's direction, so the handle does not
        // jump to it and any coasting ends.
        DeltaRotation = 0;
        PreviousRotation = angleBetweenPoints(centre, toWorld(engine::Input::mousePosition()));
    } else if (engine::Input::getMouseButton(0) && onOBJ) {
        // dif shows the turn made before this frame, so merely resting a finger on a still handle
        // does not arm the needle.
        if (dif != 0) {
            isNeedleRotation = true;
            setColourText("");
            armNeedle();
        }
        const float a = angleBetweenPoints(centre, toWorld(engine::Input::mousePosition()));
        CurrentRotation = a;
        DeltaRotation = TurnBetween(PreviousRotation, a, DeltaLimit);
        // Takes the finger's full direction even when the turn was limited, so the excess is
        // dropped and not caught up later.
        PreviousRotation = a;
        turnHandle(DeltaRotation);
    } else {
        turnHandle(DeltaRotation);
        // With DeltaReduce 1.5 and dt 0.02 the factor is 0.97, so 12 degrees becomes 11.64. The
        // clamp makes a very long frame stop the handle instead of reversing it.
        DeltaRotation *= 1 - std::clamp(DeltaReduce * dt, 0.0f, 1.0f);
    }
}

ENGINE_REGISTER_COMPONENT(RotateNeedle);

// RotateNeedle: turning the spin handle with the finger, its coasting after release, and the tap
// on the handle that starts an automatic spin.
//
// A touch that begins on the handle (a point query names "NeedleClickGO") holds it: while the
// finger moves, the handle follows the finger's turn around its centre, at most `DeltaLimit`
// degrees a frame. After release the handle coasts with the last frame's turn, which decays by
// (1 - clamp(DeltaReduce * dt, 0, 1)) a frame; it has come to rest in the first frame its angular
// speed is at most 1 degree a second with no finger on it, which lets the needle pick. A touch
// that ends on the handle without having turned it (it moved at most 30 pixels) is a tap: when
// the cooldown allows, it arms the needle and starts an automatic spin. A refused tap arms
// nothing, so the needle never picks where it already rests.
// All of it is skipped while an automatic spin runs.
// Meets: Spinner (the automatic spin), Needle (armed here), ClickControl (the cooldown),
// Controller (reset waits while the finger turns the handle).
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/input.h"

class RotateNeedle : public engine::Component {
    ENGINE_COMPONENT(RotateNeedle)
  public:
    inline static engine::Ref<RotateNeedle> instance;

    float DeltaLimit = 12;     // degrees a frame, at most, while the finger turns the handle
    float DeltaReduce = 1.5f;  // a second: how fast a coasting turn dies down
    float DeltaRotation = 0;   // this frame's turn, clockwise positive
    float PreviousRotation = 0;
    float CurrentRotation = 0;
    float QuarterRotation = 0;  // carried
    bool onOBJ = false;
    bool stopRotate = false;
    bool isNeedleRotation = false;
    float rotval = 0;
    float lastframval = 0;
    float dif = 0;
    engine::Touch _StartTouch;
    engine::Touch _CurrentTouch;
    float TouchDistanceFlt = 0;
    bool isNeedleMove = false;

    // The direction from p1 to p2, counter-clockwise from the screen's x axis, in [0, 360).
    static float angleBetweenPoints(engine::Vec2 p1, engine::Vec2 p2);
    // The turn from one finger direction to the next: (previous - current) wrapped into
    // [0, 360], less 360 above 180, then limited to `limit` either way (zero counts as positive).
    static float TurnBetween(float previous, float current, float limit);

    void awake() override;
    void start() override;
    void update() override;

    static void describe(engine::Schema<RotateNeedle>& s) {
        s.field("DeltaLimit", &RotateNeedle::DeltaLimit)
            .field("DeltaReduce", &RotateNeedle::DeltaReduce);
    }

  private:
    // The handle's angle (its local z rotation), taken into [0, 360).
    float handleAngle() const;
    void turnHandle(float clockwise);
    void tapStart();
};

// Spinner: the automatic spin of the wheel's needle, started by a tap on the spin handle.
//
// It sits on the spin handle "NeedleClickGO" and turns that object; every frame the needle takes
// the handle's local rotation, whoever turned it (this spin, the finger, the intro). A spin starts
// at 10 degrees a frame, speeds up by `_spinnerSpeedFlt` a frame until its top speed
// (`_endCountInt` and up to `topSpread` more, drawn from the run's random source for each spin),
// then slows down by `reducerFlt` a frame, and ends in the frame whose turn is below 1 degree (that
// small turn still happens; a slow-down that would take the speed to 0 or below ends it too). The
// speeds are per frame by design: a spin lasts as many frames at any frame rate, so its length in
// seconds follows the frame rate. Meets: RotateNeedle (the finger turns the same handle), Needle
// (reads the rest), Controller (the intro spin and the reset test isStartSpin), ClickControl.
#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"

class Spinner : public engine::Component {
    ENGINE_COMPONENT(Spinner)
  public:
    inline static engine::Ref<Spinner> instance;

    engine::Ref<engine::Object> clickColliderGO;  // the spin handle
    engine::Ref<engine::Object> needleGO;
    float reducerFlt = 0.1f;        // degrees a frame, each frame, while slowing down
    float _multiplierFlt = 0;       // degrees a frame now
    bool _isRound1 = true;          // slowing down (also at rest)
    int _endCountInt = 20;          // degrees a frame at which speeding up ends, at the least
    float topSpread = 0;            // up to this much faster, drawn for each tap spin
    float _topFlt = 20;             // the top speed of this spin
    float _spinnerSpeedFlt = 0.5f;  // degrees a frame, each frame, while speeding up
    bool isStartSpin = false;
    float _lastRotationNeedle = 0;

    void ResetAndStartSpinner();
    void StopNeedle();

    // One frame of the spin rule on a speed, without the scene: the turn to make this frame
    // (0 for none) and the state after it. Spinner::update applies it.
    struct Step {
        float turn = 0;
        bool running = true;
    };
    Step Advance();

    void awake() override;
    void start() override;
    void update() override;

    static void describe(engine::Schema<Spinner>& s) {
        s.field("clickColliderGO", &Spinner::clickColliderGO)
            .field("needleGO", &Spinner::needleGO)
            .field("reducerFlt", &Spinner::reducerFlt)
            .field("_endCountInt", &Spinner::_endCountInt)
            .field("topSpread", &Spinner::topSpread)
            .field("_spinnerSpeedFlt", &Spinner::_spinnerSpeedFlt)
            .method("ResetAndStartSpinner", &Spinner::ResetAndStartSpinner)
            .method("StopNeedle", &Spinner::StopNeedle);
    }
};

#include "games/spinner.h"

#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { Spinner::instance = nullptr; });
    return true;
}();
}  // namespace

void Spinner::awake() {
    if (!instance) instance = this;
}

void Spinner::start() {
    _multiplierFlt = 0;
    _isRound1 = true;
    isStartSpin = false;
}

void Spinner::ResetAndStartSpinner() {
    // Each tap spin speeds up to its own top speed, drawn from the run's random source, so that
    // where it stops varies (a fixed top would land every spin from rest on the same segment).
    _topFlt = static_cast<float>(_endCountInt);
    if (topSpread > 0) _topFlt += engine::platform().random().range(0.0f, topSpread);
    _multiplierFlt = 10;
    _isRound1 = false;
    isStartSpin = true;
}

void Spinner::StopNeedle() {
    _isRound1 = true;
    isStartSpin = false;
}

Spinner::Step Spinner::Advance() {
    Step step;
    float m = _multiplierFlt;
    // The turn of this frame.
    if (m > 0) step.turn = m;
    // A turn below one degree is the last one.
    if (m < 1) {
        isStartSpin = false;
        step.running = false;
    }
    // Up to full speed, then slowing down.
    if (m < _topFlt && !_isRound1) {
        m += _spinnerSpeedFlt;
    } else {
        _isRound1 = true;
        if (m > 0) m -= reducerFlt;
        // A slow-down that passes the last degree in one step would leave the speed where it
        // was and the wheel turning for ever: the spin ends here.
        if (m <= 0) {
            isStartSpin = false;
            step.running = false;
            return step;
        }
    }
    _multiplierFlt = m;
    return step;
}

void Spinner::update() {
    // The needle follows the handle.
    engine::Object& handle = object();
    if (engine::Object* needle = needleGO.get()) {
        needle->setLocalEuler(handle.localEuler());
        _lastRotationNeedle = needle->localEuler().z;
    }
    // A spin under way turns the handle.
    if (!isStartSpin) return;
    Step step = Advance();
    if (step.turn > 0) {
        engine::Vec3 e = handle.localEuler();
        e.z -= step.turn;  // clockwise, as the child sees it
        handle.setLocalEuler(e);
    }
}

ENGINE_REGISTER_COMPONENT(Spinner);

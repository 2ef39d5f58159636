#include "shell/input_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

ENGINE_REGISTER_COMPONENT(InputManager);

void InputManager::isCanInput(bool value) {
    if (value == _canInput) return;
    _canInput = value;
    engine::trace(value ? "gate open" : "gate closed");
}

void InputManager::DelayInput(float time) {
    isCanInput(false);
    // One routine per call: each reopens the gate at its own time, none cancels another.
    startRoutine(DelayInputCoro(time));
}

engine::Routine InputManager::DelayInputCoro(float time) {
    co_await engine::wait(time);
    isCanInput(true);
}

void InputManager::awake() {
    if (!instance) instance = this;
    engine::Object::dontDestroyOnLoad(gameObject());
}

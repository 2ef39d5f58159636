// InputManager: the one input gate of the app.
//
// Taps and drags that start something (a wagon, a category button, a lesson button, a scene change)
// are accepted only while the gate is open. Whoever starts a transition closes the gate and opens
// it again when the transition has ended; lesson buttons close it for a fixed time with DelayInput.
// Each DelayInput reopens the gate when its own time is up, whatever else has happened to the gate
// meanwhile: a later one never cancels an earlier one.
//
// Every change of the gate is a trace line, `gate open` or `gate closed` (nothing when a set leaves
// it as it was), so a script can wait for input to open.
//
// The first InputManager made registers itself as `instance`; every one marks its object
// persistent, so the gate lives for the whole run.
// Meets: nearly every screen (Parts of the home screen, lessons, games, notifications).
#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"

class InputManager : public engine::Component {
    ENGINE_COMPONENT(InputManager)
  public:
    static inline engine::Ref<InputManager> instance;

    // The gate: true while taps and drags that start something are accepted.
    bool isCanInput() const { return _canInput; }
    void isCanInput(bool value);

    // Closes the gate now and opens it again `time` seconds (scaled) later.
    void DelayInput(float time);

    void awake() override;

    static void describe(engine::Schema<InputManager>& s) {
        s.method("isCanInput", static_cast<void (InputManager::*)(bool)>(&InputManager::isCanInput))
            .method("DelayInput", &InputManager::DelayInput);
    }

  private:
    engine::Routine DelayInputCoro(float time);

    bool _canInput = true;
};

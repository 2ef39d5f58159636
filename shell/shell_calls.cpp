/*
 * Looks each service up through its static instance on every call, so one that appears or goes
 * away later is noticed without callers holding a pointer.
 */
#include "shell/shell_calls.h"

#include "shell/input_manager.h"
#include "shell/level_screen_event.h"
#include "shell/sound_manager.h"

namespace shell {

bool InputOpen() {
    InputManager* gate = InputManager::instance.get();
    return !gate || gate->isCanInput();
}

void DelayInput(float seconds) {
    if (InputManager* gate = InputManager::instance.get()) gate->DelayInput(seconds);
}

void PlaySound(const char* name) {
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySound(name);
}

const std::vector<std::string>* OpenTrainLabels() {
    LevelScreenEvent* context = LevelScreenEvent::instance.get();
    WagonTrain* train = context ? context->trainScroll.get() : nullptr;
    // Points at the train's list, not at a copy: use it at once.
    return train ? &train->WagonLabels() : nullptr;
}

}  // namespace shell

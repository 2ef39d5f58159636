/*
 * A tap is dropped while the input manager refuses input, goes through when there is no input
 * manager, and without a controller is only logged, before any click sound.
 */
#include "lessons/common/lesson_back_button.h"

#include "engine/core/log.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
#include "shell/sound_manager.h"

void LessonBackButton::OnClickBack() {
    if (InputManager::instance && !InputManager::instance->isCanInput()) return;
    if (!GameController::instance) {
        engine::logLine("LessonBackButton: no GameController to leave " + sceneName + " with");
        return;
    }
    if (SoundManager::instance) SoundManager::instance->PlaySound("SettingButtonClick");
    GameController::instance->SceneUnLoad(sceneName);
}

ENGINE_REGISTER_COMPONENT(LessonBackButton);

/*
 * Keeps the first player to awake as the shared instance; PlayFinalSound writes a log line and
 * plays nothing.
 */
#include "lessons/alphabet_numbers/sound_number_gameplay.h"

#include "engine/core/log.h"

void soundnumberGameplay::awake() {
    if (!instance) instance = this;
}

void soundnumberGameplay::PlayFinalSound() {
    engine::logLine("soundnumberGameplay: the number sentence is not built yet");
}

ENGINE_REGISTER_COMPONENT(soundnumberGameplay);

#include "shell/game_controller.h"

void GameController::DataResetForwords() {}

engine::Routine GameController::FadeInDataForWords(float) { co_return; }

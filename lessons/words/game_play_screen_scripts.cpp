#include "lessons/words/game_play_screen_scripts.h"

void GamePlayScreenScripts::OnBackClick() {}

ENGINE_REGISTER_COMPONENT(GamePlayScreenScripts);

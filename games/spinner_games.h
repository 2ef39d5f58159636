// The spinner game's registration (lessons/common/lesson_kind.h): a game scene that hosts
// explanation clips of any category, opened from the play-games train. app/ calls it once at
// start-up.
#pragma once

void registerSpinnerGame();

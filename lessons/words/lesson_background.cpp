#include "lessons/words/lesson_background.h"

#include "engine/core/log.h"
#include "lessons/words/game_play_screen_scripts.h"

bool SetBackRound::InWordLesson() {
    return static_cast<bool>(GamePlayScreenScripts::instance);
}

void SetBackRound::start() {
    if (!InWordLesson()) return;
    if (!brc) brc = backroundChanger::instance;
    if (!brc) {
        engine::logLine("SetBackRound on " + object().path() +
                        ": the lesson has no backroundChanger");
        return;
    }
    if (BackRoundSprite) brc->ChangecBgImage(BackRoundSprite);
    brc->ChangeBgColor(BackRoundColor);
}

void SetBackRound::update() {
    if (!InWordLesson() || !isLiveChange || !brc) return;
    brc->ChangeBgColor(BackRoundColor);
}

void SetBackRound::onDisable() {
    if (!InWordLesson() || !brc) return;
    brc->SetDefaultColor();
}

ENGINE_REGISTER_COMPONENT(SetBackRound);

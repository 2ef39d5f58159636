/*
 * Lends its own colour and picture to the shared background in start(), and sets the colour back
 * in onDisable(). The background's own start() must have run before this one, or the calls here
 * only log.
 */
#include "lessons/words/lesson_background.h"

#include "engine/core/log.h"
#include "lessons/words/game_play_screen_scripts.h"

bool LessonBackground::InWordLesson() {
    return static_cast<bool>(GamePlayScreenScripts::instance);
}

void LessonBackground::start() {
    if (!InWordLesson()) return;
    // An authored brc wins over the shared instance.
    if (!brc) brc = BackgroundChanger::instance;
    if (!brc) {
        engine::logLine("SetBackRound on " + object().path() +
                        ": the lesson has no backroundChanger");
        return;
    }
    if (BackRoundSprite) brc->ChangecBgImage(BackRoundSprite);
    brc->ChangeBgColor(BackRoundColor);
}

void LessonBackground::update() {
    if (!InWordLesson() || !isLiveChange || !brc) return;
    brc->ChangeBgColor(BackRoundColor);
}

void LessonBackground::onDisable() {
    if (!InWordLesson() || !brc) return;
    brc->SetDefaultColor();
}

ENGINE_REGISTER_COMPONENT(LessonBackground);

#include "lessons/words/word_idle_prompt.h"

#include "engine/core/world.h"
#include "lessons/words/char_animation.h"
#include "lessons/words/char_controller.h"

void WordIdlePrompt::awake() {
    LessonIdlePrompt::awake();
    if (!instance) instance = this;
}

void WordIdlePrompt::start() {
    Watch(checkAfterSec);
}

void WordIdlePrompt::ResetStrat() {
    Watch(checkAfterSec);
}

// A letter the child has already placed (before the watch began) stays placed: it is not one
// that may come alive by itself.
bool WordIdlePrompt::MayComeAlive(LessonPiece& piece) const {
    CharController* letter = piece.object().getComponent<CharController>();
    return !(letter && letter->isCatched);
}

std::vector<LessonPiece*> WordIdlePrompt::LessonPieces() const {
    std::vector<LessonPiece*> pieces;
    for (CharAnimation* c : engine::world().findObjectsOfType<CharAnimation>()) pieces.push_back(c);
    return pieces;
}

void WordIdlePrompt::ResetValue() {
    StopWatching();
    idelTime = kIdelTimeAfterReset;
    DropPendingCalls();
}
ENGINE_REGISTER_COMPONENT(WordIdlePrompt);

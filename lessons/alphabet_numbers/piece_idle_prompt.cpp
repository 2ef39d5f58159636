/*
 * Fits the shared idle prompt to letter and number lessons by choosing its delays and listing the
 * pieces it can pick from. start begins the watch, and ResetValue ends it and loads the delays for
 * later items.
 */
#include "lessons/alphabet_numbers/piece_idle_prompt.h"

#include "engine/core/world.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/piece_animation.h"

namespace {
constexpr float kIdleTimeBetweenItems = 15;  // seconds, a number lesson's later items
constexpr float kNumberWatchDelay = 10;      // seconds, a number lesson's later items

const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { PieceIdlePrompt::instance = nullptr; });
    return true;
}();
}  // namespace

void PieceIdlePrompt::Forget(const LessonPiece* piece) {
    if (!piece) return;
    if (LessonCast* cast = OpenLesson::FindCast(&piece->object())) cast->Forget(piece);
}

void PieceIdlePrompt::awake() {
    LessonIdlePrompt::awake();
    // Unconditional, so the prompt that woke last is the one PieceDrag restarts.
    instance = this;
}

void PieceIdlePrompt::start() {
    // Must precede CallLateCall, which takes the delay; number lessons keep the value already set.
    if (!LetterNumberLesson::isNumberLesson()) checkAfterSec = checkingAfterSecAlphabet;
    CallLateCall(checkAfterSec);
}

std::vector<LessonPiece*> PieceIdlePrompt::LessonPieces() const {
    std::vector<LessonPiece*> pieces;
    // Searched afresh on each call, so no list of pieces has to be kept up to date here.
    for (PieceAnimation* c : engine::world().findObjectsOfType<PieceAnimation>())
        pieces.push_back(c);
    return pieces;
}

void PieceIdlePrompt::ResetValue() {
    StopWatching();
    idelTime = kIdleTimeBetweenItems;
    checkAfterSec = kNumberWatchDelay;
}

ENGINE_REGISTER_COMPONENT(PieceIdlePrompt);

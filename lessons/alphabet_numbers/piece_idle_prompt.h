// PieceIdlePrompt (content names it `IdelAnimationPlayAlphabetNumber`): the idle prompt of the
// alphabet and number lessons (the shared LessonIdlePrompt).
//
// The watch begins `checkAfterSec` seconds after the prompt starts (in letter lessons
// `checkingAfterSecAlphabet`) and again after each CallLateCall; it takes every piece of the scene
// as the list to pick from (PieceDrag starts the count again; a caught piece leaves the list). In
// letter lessons the prompt sits on the lesson template's root, so every item brings its own
// prompt with its own pieces. The prompt stops once the lesson's completion has run.
// Meets: PieceAnimation (the pieces), PieceDrag (the count), PieceTarget (Forget),
// LetterNumberLesson (the number lesson).
#pragma once

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "lessons/common/idle_prompt.h"

class PieceIdlePrompt : public LessonIdlePrompt {
    ENGINE_COMPONENT_NAMED(PieceIdlePrompt, "IdelAnimationPlayAlphabetNumber")
  public:
    PieceIdlePrompt() : LessonIdlePrompt("StartChecking", "StopPrompt") {}

    float checkAfterSec = 10;  // delay before the watch begins in number lessons (authored)
    float checkingAfterSecAlphabet = 3;  // the same in letter lessons (authored)

    inline static engine::Ref<PieceIdlePrompt> instance;  // the last one created

    // Removes `piece` from the list its lesson's prompt picks from.
    static void Forget(const LessonPiece* piece);

    // The watch begins `timefordatafeel` seconds from now.
    void CallLateCall(float timefordatafeel) { Watch(timefordatafeel); }
    // Number lessons, between items.
    void ResetValue();

    void awake() override;
    void start() override;

    static void describe(engine::Schema<PieceIdlePrompt>& s) {
        s.field<float>("idelTime", &PieceIdlePrompt::idelTime)
            .field("checkAfterSec", &PieceIdlePrompt::checkAfterSec)
            .field("checkingAfterSecAlphabet", &PieceIdlePrompt::checkingAfterSecAlphabet)
            .method("StartChecking", &PieceIdlePrompt::BeginWatch)
            .method("Prompt", &PieceIdlePrompt::PromptOne)
            .method("StopPrompt", &PieceIdlePrompt::EndOldestPrompt)
            .method("ResetTime", &PieceIdlePrompt::ResetTime)
            .method("ResetValue", &PieceIdlePrompt::ResetValue);
    }

  protected:
    bool TaskDone(const LessonProgress& progress) const override { return progress.completionRun; }
    std::vector<LessonPiece*> LessonPieces() const override;
};

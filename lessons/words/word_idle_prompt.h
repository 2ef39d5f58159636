// WordIdlePrompt (content names it `IdelAnimationPlay`): the word lesson's idle prompt (the shared
// LessonIdlePrompt), which brings a random letter alive when the child has not touched a letter
// for a while.
//
// It sits on the letters' parent object. `checkAfterSec` seconds after it starts (and after every
// lesson reset, ResetStrat) it takes every letter of the loaded scenes that is not placed yet as
// the idle list and runs the count (WordLetterDrag calls ResetTime on every press and drag). A
// placed letter leaves the list (WordOutline) and never comes alive by itself; the prompt stops
// for good once the word is complete.
//
// The first item of a scene uses the authored idelTime; ResetValue (the word-lesson reset, before
// the new letters exist) sets it to 15 s for every later item.
// Meets: CharAnimation (the letters), CharController (placed), WordLetterDrag (ResetTime),
// WordOutline (the idle list, complete), DataResetForwords (ResetValue, ResetStrat).
#pragma once

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "lessons/common/idle_prompt.h"

class WordIdlePrompt : public LessonIdlePrompt {
    ENGINE_COMPONENT_NAMED(WordIdlePrompt, "IdelAnimationPlay")
  public:
    static constexpr float kIdelTimeAfterReset = 15;  // seconds, every item after the first

    WordIdlePrompt() : LessonIdlePrompt("LateStart", "StopAnim") {}

    inline static engine::Ref<WordIdlePrompt> instance;

    float checkAfterSec = 1;  // delay before the prompt starts watching, seconds (authored)

    void ResetValue();  // the word-lesson reset, before the new letters exist
    void ResetStrat();  // the word-lesson reset, after the new letters exist

    void awake() override;
    void start() override;

    static void describe(engine::Schema<WordIdlePrompt>& s) {
        s.field<float>("idelTime", &WordIdlePrompt::idelTime)
            .field("checkAfterSec", &WordIdlePrompt::checkAfterSec)
            .method("LateStart", &WordIdlePrompt::BeginWatch)
            .method("PlayAnim", &WordIdlePrompt::PromptOne)
            .method("StopAnim", &WordIdlePrompt::EndOldestPrompt)
            .method("ResetTime", &WordIdlePrompt::ResetTime)
            .method("ResetValue", &WordIdlePrompt::ResetValue)
            .method("ResetStrat", &WordIdlePrompt::ResetStrat);
    }

  protected:
    bool TaskDone(const LessonProgress& progress) const override { return progress.complete; }
    bool MayComeAlive(LessonPiece& piece) const override;
    std::vector<LessonPiece*> LessonPieces() const override;
};

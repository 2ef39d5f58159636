// PieceIdlePrompt (content names it `IdelAnimationPlayAlphabetNumber`): the idle prompt of the
// alphabet and number lessons.
//
// When the child leaves the pieces alone for `idelTime` seconds, a piece drawn at random comes
// alive for 2 s (as if pressed, without its sound); pressing a piece starts the count again and
// a caught piece is no longer picked. The checks begin `checkAfterSec` seconds after the prompt
// first becomes active (in letter lessons `checkingAfterSecAlphabet`) and again after each
// CallLateCall; they take every piece of the scene as the list to pick from. In letter lessons
// the prompt sits on the lesson template's root, so every item brings its own prompt with its
// own pieces. The prompt stops once the lesson is done.
// Meets: PieceAnimation (the pieces), PieceDrag (the countdown),
// PieceTarget (isalldone; removes caught pieces), LetterNumberLesson (the number lesson).
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "lessons/alphabet_numbers/piece_animation.h"

class PieceIdlePrompt : public engine::Component {
    ENGINE_COMPONENT_NAMED(PieceIdlePrompt, "IdelAnimationPlayAlphabetNumber")
  public:
    static constexpr double kPromptSeconds = 2;

    float idelTime = 15;       // quiet time between two prompts (authored)
    float leftTime = 0;        // time left until the next prompt
    float checkAfterSec = 10;  // delay before the checks start in number lessons (authored)
    float checkingAfterSecAlphabet = 3;  // the same in letter lessons (authored)
    bool isStartChecking = false;
    std::vector<engine::Ref<PieceAnimation>> allCharsAnimArr;

    // The pieces the prompt may pick (a caught piece is removed).
    inline static std::vector<engine::Ref<PieceAnimation>> allcharlist;
    inline static engine::Ref<PieceIdlePrompt> instance;   // the last one created
    inline static engine::Ref<PieceAnimation> currentpic;  // the last one prompted

    // Removes `piece` from the list the prompt picks from.
    static void Forget(const PieceAnimation* piece);

    // The checks start `timefordatafeel` seconds from now.
    void CallLateCall(float timefordatafeel);
    void StartChecking();
    void Prompt();
    void StopPrompt();
    void ResetTime();
    // Number lessons, between items.
    void ResetValue();

    void awake() override;
    void start() override;
    void update() override;

    static void describe(engine::Schema<PieceIdlePrompt>& s) {
        s.field("idelTime", &PieceIdlePrompt::idelTime)
            .field("checkAfterSec", &PieceIdlePrompt::checkAfterSec)
            .field("checkingAfterSecAlphabet", &PieceIdlePrompt::checkingAfterSecAlphabet)
            .method("StartChecking", &PieceIdlePrompt::StartChecking)
            .method("Prompt", &PieceIdlePrompt::Prompt)
            .method("StopPrompt", &PieceIdlePrompt::StopPrompt)
            .method("ResetTime", &PieceIdlePrompt::ResetTime)
            .method("ResetValue", &PieceIdlePrompt::ResetValue);
    }

  private:
    engine::Ref<PieceAnimation> prompted_;  // the piece the pending stop is for
};

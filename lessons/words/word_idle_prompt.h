// WordIdlePrompt (content names it `IdelAnimationPlay`): the word lesson's idle timer, which brings
// a random letter alive when the child has not touched a letter for a while.
//
// It sits on the letters' parent object. `checkAfterSec` seconds after it starts (and after every
// lesson reset, ResetStrat) it takes every letter of the loaded scenes that is not placed yet as
// the idle list and runs the timer: each time `idelTime` seconds pass without a touch
// (WordLetterDrag calls ResetTime on every press and drag) one letter drawn at random from the list
// plays, without its sound, for 2 s. The timer restarts at once, so with an idelTime below 2 s a
// second letter starts while the first is still playing; each idle play ends its own letter 2 s
// after it began. A placed letter leaves the list (WordOutline removes it) and never comes alive by
// itself; the timer stops for good once the word is complete.
//
// The first item of a scene uses the authored idelTime; ResetValue (the word-lesson reset, before
// the new letters exist) sets it to 15 s for every later item.
// Meets: CharAnimation (the letters), CharController (placed), WordLetterDrag (ResetTime),
// WordOutline (allcharlist, alldone), DataResetForwords (ResetValue, ResetStrat).
#pragma once

#include <deque>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "lessons/words/char_animation.h"

class WordIdlePrompt : public engine::Component {
    ENGINE_COMPONENT_NAMED(WordIdlePrompt, "IdelAnimationPlay")
  public:
    static constexpr float kIdelTimeAfterReset = 15;  // seconds, every item after the first
    static constexpr double kIdlePlaySeconds = 2;     // how long an idle letter plays

    inline static engine::Ref<WordIdlePrompt> instance;
    // The letters that may come alive; a placed letter is removed.
    inline static std::vector<engine::Ref<CharAnimation>> allcharlist;
    inline static engine::Ref<CharAnimation> currentpic;  // the letter that came alive last

    float idelTime = 15;      // seconds without a touch before a letter comes alive (authored)
    float leftTime = 0;       // seconds left until then
    float checkAfterSec = 1;  // delay before the timer starts, seconds (authored)
    bool _isStartChecking = false;
    std::vector<engine::Ref<CharAnimation>> allCharsAnimArr;  // the letters under this object

    void ResetTime();   // the finger pressed or dragged a letter
    void ResetValue();  // the word-lesson reset, before the new letters exist
    void ResetStrat();  // the word-lesson reset, after the new letters exist

    void LateStart();
    void PlayAnim();
    void StopAnim();

    void awake() override;
    void start() override;
    void update() override;

    static void describe(engine::Schema<WordIdlePrompt>& s) {
        s.field("idelTime", &WordIdlePrompt::idelTime)
            .field("checkAfterSec", &WordIdlePrompt::checkAfterSec)
            .method("LateStart", &WordIdlePrompt::LateStart)
            .method("PlayAnim", &WordIdlePrompt::PlayAnim)
            .method("StopAnim", &WordIdlePrompt::StopAnim)
            .method("ResetTime", &WordIdlePrompt::ResetTime)
            .method("ResetValue", &WordIdlePrompt::ResetValue)
            .method("ResetStrat", &WordIdlePrompt::ResetStrat);
    }

  private:
    // The letters of the idle plays still running, oldest first: each StopAnim ends the oldest.
    std::deque<engine::Ref<CharAnimation>> playing_;
};

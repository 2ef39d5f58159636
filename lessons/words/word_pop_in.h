// WordPopIn (content names it `PopingEndRandom`): the opening show of the word lesson (the shared
// LessonPopIn deals the slots, runs the wave and the flights).
//
// After the fade (WordData schedules FeelData), the letters standing in their row pulse: one
// tick every 0.05 s (the first 0.01 s after FeelData) starts a scale wave 0.2 s later, one tick per
// letter but the last; the last tick schedules LateCal 1 s later. LateCal frees the row (its layout
// goes off), starts the car and the sweep, whose trigger (tag "disposser") makes each letter it
// touches leave its outline (CharController::Dispose), and from then on every free letter flies,
// spinning, to the scatter slot it was given in FeelData. The slots are content: the lower ones as
// many as the upper ones or one more, together at least as many as the longest word. On a screen
// shape where a slot would put its letter (as drawn, with room for its tilt) outside the play area
// between the scene objects "LeftUp" and "RightDown", which keeps clear of the lesson's controls,
// the letter flies to the nearest place inside it instead.
//
// The child's first drag ends the show; a letter the car reaches later still leaves its outline
// but does not fly. The word-lesson reset calls ValueReset, which also cancels every tick, wave
// and car run still due from the previous item, and enables it again.
// Meets: WordData (its object is `allCharactorTF`), CharController (isDisposable, the
// outlines in `blanksArr`), WordOutline (blanksArr), GameController (the reset).
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "lessons/common/pop_in.h"

class CharController;

class WordPopIn : public LessonPopIn {
    ENGINE_COMPONENT_NAMED(WordPopIn, "PopingEndRandom")
  public:
    WordPopIn() : LessonPopIn("PopingEndRandom", "letters", /*slotsActiveOnly=*/true) {}

    std::vector<engine::Ref<CharController>> allcharController;  // the letters, by index
    std::vector<engine::Ref<engine::Object>> blanksArr;          // the outlines by letter index
    // One flight speed drawn per letter (the letters all fly at `speed`; the draws keep the run's
    // random sequence as it has always been).
    std::vector<float> _tempsArr;
    int _poping = 0;  // the pop tick counter

    inline static engine::Ref<WordPopIn> instance;

    void FeelData();
    void Poping();
    void LateCal();
    void WavingEffect();
    void ValueReset();

    void awake() override;

    static void describe(engine::Schema<WordPopIn>& s) {
        describeShared(s);
        s.method("FeelData", &WordPopIn::FeelData)
            .method("Poping", &WordPopIn::Poping)
            .method("LateCal", &WordPopIn::LateCal)
            .method("WavingEffect", &WordPopIn::WavingEffect)
            .method("ValueReset", &WordPopIn::ValueReset);
    }

  protected:
    bool Freed(size_t k) const override;
};

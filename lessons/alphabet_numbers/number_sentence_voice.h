// NumberSentenceVoice (content names it `soundnumberGameplay`): the number lesson's voice for the
// number sentence a + b = N.
//
// Five sound slots: 0 the first addend, 1 "plus", 2 the second addend, 3 "equal", 4 the whole
// number. The addition fills 0 to 3 as it is generated (LetterNumberLesson::GenerateFeelObject),
// the lesson's set-up fills 4. When the addition is complete the answer feedback starts the
// sentence (PlayFinalSound): slots 0 to 3 are said one after the other, and just before "equal" the
// upper number starts flying down beside the equal sign (LetterNumberLesson::SetAfterEqualLerpSet).
// Slot 4 is said by the lesson itself once the number has arrived. An empty slot is skipped. Meets:
// LetterNumberLesson (which hands the upper number's flight to the item's NumberSequence),
// FeedbackManager (through the lesson kind).
#pragma once

#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"

class NumberSentenceVoice : public engine::Component {
    ENGINE_COMPONENT_NAMED(NumberSentenceVoice, "soundnumberGameplay")
  public:
    static constexpr int kSlots = 5;
    static constexpr int kEqualSlot = 3;
    static constexpr int kNumberSlot = 4;

    inline static engine::Ref<NumberSentenceVoice> instance;

    std::array<engine::AudioClip, kSlots> allclipsArr;
    engine::Ref<engine::AudioSource> finalNumberSoundAudioSource;

    void PlayFinalSound();
    void ResetValue();
    // The source the slots play on (its own, taken when first needed).
    engine::AudioSource* Source();

    void awake() override;
    void start() override;

    static void describe(engine::Schema<NumberSentenceVoice>& s) {
        s.method("PlayFinalSound", &NumberSentenceVoice::PlayFinalSound)
            .method("ResetValue", &NumberSentenceVoice::ResetValue);
    }

  private:
    engine::Routine SaySentence();
};

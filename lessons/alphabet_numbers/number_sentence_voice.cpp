/*
 * Says the number sentence by playing the clip slots in order on one audio source. PlayFinalSound
 * starts a routine that waits out each clip before the next. ResetValue ends it and empties the
 * slots between items.
 */
#include "lessons/alphabet_numbers/number_sentence_voice.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { NumberSentenceVoice::instance = nullptr; });
    return true;
}();
}  // namespace

void NumberSentenceVoice::awake() {
    if (!instance) instance = this;
}

void NumberSentenceVoice::start() {
    Source();
}

engine::AudioSource* NumberSentenceVoice::Source() {
    if (!finalNumberSoundAudioSource)
        finalNumberSoundAudioSource = object().getComponent<engine::AudioSource>();
    return finalNumberSoundAudioSource.get();
}

void NumberSentenceVoice::PlayFinalSound() {
    startRoutine(SaySentence());
}

engine::Routine NumberSentenceVoice::SaySentence() {
    for (int m = 0; m < kSlots - 1; ++m) {
        // Stands before the empty-slot check, so the upper number comes down even when "equal" has
        // no clip.
        if (m == kEqualSlot)
            if (LetterNumberLesson* lesson = LetterNumberLesson::instance.get())
                lesson->SetAfterEqualLerpSet();
        const engine::AudioClip clip = allclipsArr[static_cast<size_t>(m)];
        engine::AudioSource* source = Source();
        if (!clip || !source) {
            engine::logLine("soundnumberGameplay: sound slot " + std::to_string(m) +
                            " is empty; the sentence goes on without it");
            continue;
        }
        source->clip = clip;
        source->play();
        co_await engine::wait(clip.length());
    }
}

void NumberSentenceVoice::ResetValue() {
    // The routine is stopped before the slots are emptied; otherwise it would run on through them
    // and still trigger the number's flight.
    stopAllRoutines();
    allclipsArr = {};
}

ENGINE_REGISTER_COMPONENT(NumberSentenceVoice);

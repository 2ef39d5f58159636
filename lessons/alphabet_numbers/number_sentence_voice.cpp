#include "lessons/alphabet_numbers/number_sentence_voice.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lessons/alphabet_numbers/on_load.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { soundnumberGameplay::instance = nullptr; });
    return true;
}();
}  // namespace

void soundnumberGameplay::awake() {
    if (!instance) instance = this;
}

void soundnumberGameplay::start() {
    Source();
}

engine::AudioSource* soundnumberGameplay::Source() {
    if (!finalNumberSoundAudioSource)
        finalNumberSoundAudioSource = object().getComponent<engine::AudioSource>();
    return finalNumberSoundAudioSource.get();
}

void soundnumberGameplay::PlayFinalSound() {
    startRoutine(SaySentence());
}

engine::Routine soundnumberGameplay::SaySentence() {
    for (int m = 0; m < kSlots - 1; ++m) {
        if (m == kEqualSlot)
            if (OnLoad* lesson = OnLoad::instance.get()) lesson->SetAfterEqualLerpSet();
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

void soundnumberGameplay::ResetValue() {
    stopAllRoutines();
    allclipsArr = {};
}

ENGINE_REGISTER_COMPONENT(soundnumberGameplay);

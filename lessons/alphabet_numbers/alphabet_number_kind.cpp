// The letter and number lessons as the shared lesson components see them
// (lessons/common/lesson_kind.h), registered once for the numbers and both letter trains.
#include "engine/core/log.h"
#include "lessons/alphabet_numbers/on_load.h"
#include "lessons/alphabet_numbers/sound_number_gameplay.h"
#include "lessons/alphabet_numbers/spell_checker_alphabet_number.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_kind.h"
#include "lessons/common/stop_all.h"

namespace {

bool numberLesson() {
    return Category::categorytype == Category::CategoryType::numbers;
}

class AlphabetNumberKind : public LessonKind {
  public:
    // A letter is complete with its last piece; a number only once its addition is done too.
    bool TaskComplete(const FeedbackManager& feedback) const override {
        return numberLesson() ? feedback.isNumberDrag : SpellCheckerAlphabetNumber::iscomplete;
    }

    void CompleteTask(FeedbackManager& feedback) override {
        feedback.CompleteEventsNumberAndAlphabets();
    }

    // Letters and the number 1 play their figures' celebration; a longer number speaks its
    // number sentence and brings the upper number down beside the equal sign.
    void CompletionEvents(FeedbackManager&) override {
        OnLoad* onLoad = OnLoad::instance.get();
        if (!onLoad) {
            engine::logLine(
                "FeedbackManager: the lesson is complete but there is no OnLoad in the scene");
            return;
        }
        if (!numberLesson() || onLoad->isThisOne) {
            onLoad->FadeInAnimation();
            return;
        }
        if (soundnumberGameplay* sound = soundnumberGameplay::instance.get())
            sound->PlayFinalSound();
        else
            engine::logLine(
                "FeedbackManager: no soundnumberGameplay for the number lesson's final sound");
        onLoad->SetParentOfRightSideObject();
    }

    bool DraggingComplete() const override { return SpellCheckerAlphabetNumber::iscomplete; }

    void Leave() override {
        if (OnLoad* onLoad = OnLoad::instance.get())
            onLoad->OnClickBackScreen();
        else
            engine::logLine("CloseEvent: the lesson has no OnLoad to leave with");
    }

    engine::Camera* LessonCamera() const override {
        OnLoad* onLoad = OnLoad::instance.get();
        return onLoad ? onLoad->playScreenCamera.get() : nullptr;
    }

    void PlayClosingSound(StopAll& player) override {
        if (OnLoad* onLoad = OnLoad::instance.get())
            if (engine::AudioSource* closing = onLoad->finalSoundAudioSource.get()) {
                closing->play();
                player.OfferRateAfter(static_cast<float>(closing->clip.length()));
            }
    }
};

[[maybe_unused]] const bool registered = [] {
    static AlphabetNumberKind kind;
    using T = Category::CategoryType;
    LessonKind::Register({T::numbers, T::CapitalABCD, T::smallabcd}, kind);
    return true;
}();

}  // namespace

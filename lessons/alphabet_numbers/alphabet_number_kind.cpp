// The letter lessons and the number lessons as the shared lesson components see them
// (lessons/common/lesson_kind.h): two kinds, which share the lesson controller (LetterNumberLesson)
// and so the way they leave, their camera and their closing sound.
#include "engine/core/log.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/letter_number_lessons.h"
#include "lessons/alphabet_numbers/number_sentence_voice.h"
#include "lessons/alphabet_numbers/piece_target.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_kind.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/common/stop_all.h"

namespace {

// What the letter and number lessons share: their controller.
class LetterNumberKind : public LessonKind {
  public:
    bool DraggingComplete() const override {
        LetterNumberLesson* onLoad = LetterNumberLesson::instance.get();
        const LessonProgress* p = onLoad ? OpenLesson::Find(&onLoad->object()) : nullptr;
        return p && p->complete;
    }

    void CompleteTask(FeedbackManager& feedback) override {
        feedback.CompleteEventsNumberAndAlphabets();
    }

    void Leave() override {
        if (LetterNumberLesson* onLoad = LetterNumberLesson::instance.get())
            onLoad->OnClickBackScreen();
        else
            engine::logLine("CloseEvent: the lesson has no OnLoad to leave with");
    }

    engine::Camera* LessonCamera() const override {
        LetterNumberLesson* onLoad = LetterNumberLesson::instance.get();
        return onLoad ? onLoad->playScreenCamera.get() : nullptr;
    }

    void PlayClosingSound(StopAll& player) override {
        if (LetterNumberLesson* onLoad = LetterNumberLesson::instance.get())
            if (engine::AudioSource* closing = onLoad->finalSoundAudioSource.get()) {
                closing->play();
                player.OfferRateAfter(static_cast<float>(closing->clip.length()));
            }
    }

  protected:
    static LetterNumberLesson* Lesson() {
        LetterNumberLesson* onLoad = LetterNumberLesson::instance.get();
        if (!onLoad)
            engine::logLine(
                "FeedbackManager: the lesson is complete but there is no OnLoad in the scene");
        return onLoad;
    }
};

class LetterLessonKind : public LetterNumberKind {
  public:
    Opening OpeningFor(Category::CategoryType) const override {
        return {"PlayScreenAlphabet", "Dragging Screen", false};
    }
    // A letter is complete with its last piece.
    bool TaskComplete(const FeedbackManager& feedback) const override {
        const LessonProgress* p = OpenLesson::Find(&feedback.object());
        return p && p->complete;
    }
    bool CheersWithFirstAnswer() const override { return true; }
    // The letter's figures celebrate, then the clip comes.
    void CompletionEvents(FeedbackManager&) override {
        if (LetterNumberLesson* onLoad = Lesson()) onLoad->FadeInAnimation();
    }
    ClipEnd ClipEnding() const override { return ClipEnd::RunsOn; }
};

class NumberLessonKind : public LetterNumberKind {
  public:
    Opening OpeningFor(Category::CategoryType) const override {
        return {"PlayScreenNumbers", "Dragging Screen", false};
    }
    // A number is complete only once its addition is done too.
    bool TaskComplete(const FeedbackManager& feedback) const override {
        return feedback.isNumberDrag;
    }
    // The number 1 plays its figure's celebration; a longer number speaks its number sentence
    // and brings the upper number down beside the equal sign.
    void CompletionEvents(FeedbackManager&) override {
        LetterNumberLesson* onLoad = Lesson();
        if (!onLoad) return;
        if (onLoad->isThisOne) {
            onLoad->FadeInAnimation();
            return;
        }
        if (NumberSentenceVoice* sound = NumberSentenceVoice::instance.get())
            sound->PlayFinalSound();
        else
            engine::logLine(
                "FeedbackManager: no soundnumberGameplay for the number lesson's final sound");
        onLoad->SetParentOfRightSideObject();
    }
};

}  // namespace

void registerLetterAndNumberLessons() {
    static LetterLessonKind letters;
    static NumberLessonKind numbers;
    using T = Category::CategoryType;
    LessonKind::Register({T::CapitalABCD, T::smallabcd}, letters);
    LessonKind::Register({T::numbers}, numbers);
}

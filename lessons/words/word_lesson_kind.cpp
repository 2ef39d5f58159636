// The word lessons (words, shapes, colours, fruits, vegetables) as the shared lesson components
// see them (lessons/common/lesson_kind.h).
#include "engine/core/log.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_kind.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/common/stop_all.h"
#include "lessons/words/animate.h"
#include "lessons/words/game_play_screen_scripts.h"
#include "lessons/words/word_lessons.h"
#include "lessons/words/word_outline.h"

namespace {

class WordLessonKind : public LessonKind {
  public:
    // The words train's wagons log no screen view of their own; the other word trains log the
    // dragging screen.
    Opening OpeningFor(Category::CategoryType type) const override {
        return {"PlayScreen", type == Category::CategoryType::words ? "" : "Dragging Screen",
                false};
    }

    bool TaskComplete(const FeedbackManager& feedback) const override {
        const LessonProgress* p = OpenLesson::Find(&feedback.object());
        return p && p->complete;
    }

    // The outline that completed the word plays it and brings the explanation clip.
    void CompleteTask(FeedbackManager& feedback) override {
        if (feedback.spellChacker)
            feedback.spellChacker->CompleteEvents();
        else
            engine::logLine("FeedbackManager: the word is complete but no outline was handed over");
    }

    bool DraggingComplete() const override {
        GamePlayScreenScripts* screen = GamePlayScreenScripts::instance.get();
        const LessonProgress* p = screen ? OpenLesson::Find(&screen->object()) : nullptr;
        return p && p->complete;
    }

    void Leave() override {
        if (GamePlayScreenScripts* screen = GamePlayScreenScripts::instance.get())
            screen->OnBackClick();
    }

    engine::Camera* LessonCamera() const override {
        GamePlayScreenScripts* screen = GamePlayScreenScripts::instance.get();
        return screen ? screen->playscreenCamera.get() : nullptr;
    }

    ClipEnd ClipEnding() const override { return ClipEnd::FinalPanel; }

    // The final panel plays the closing sound a second after the slow-down; only its length
    // counts here.
    void PlayClosingSound(StopAll& player) override {
        if (Animate* panel = Animate::instance.get())
            if (engine::AudioSource* closing = panel->finalAudioSource.get())
                player.OfferRateAfter(static_cast<float>(closing->clip.length()));
    }
};

}  // namespace

void registerWordLessons() {
    static WordLessonKind kind;
    using T = Category::CategoryType;
    LessonKind::Register({T::words, T::shape, T::Color, T::Fruit, T::Vegetable}, kind);
}

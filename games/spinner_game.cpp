// The spinner game as the explanation clip player sees it (lessons/common/lesson_kind.h): while
// its Controller is alive the picked item's clip plays in the timeline scene, and the closing
// sound is the picked item's explanation.
#include "engine/core/log.h"
#include "games/controller.h"
#include "games/select_timeline.h"
#include "games/spinner_games.h"
#include "lessons/common/lesson_kind.h"
#include "lessons/common/stop_all.h"

namespace {

class SpinnerGame : public LessonKind {
  public:
    bool SceneOpen() const override { return static_cast<bool>(Controller::instance); }
    Opening OpeningFor(Category::CategoryType) const override { return {"SpinnerScene", "", true}; }

    // The spinner has no pieces to drag and no feedback characters.
    bool TaskComplete(const FeedbackManager&) const override { return false; }
    void CompleteTask(FeedbackManager&) override {}
    bool DraggingComplete() const override { return true; }
    void Leave() override {
        engine::logLine("SpinnerGame: leaving goes through its back controls");
    }

    void PlayClosingSound(StopAll& player) override {
        if (SelectTimeline* timeline = SelectTimeline::instance.get())
            if (engine::AudioSource* explain = timeline->explanationClipAS.get()) {
                explain->play();
                player.OfferRateAfter(static_cast<float>(explain->clip.length()));
            }
    }
};

}  // namespace

void registerSpinnerGame() {
    static SpinnerGame game;
    LessonKind::RegisterGame(game);
    LessonKind::Register({Category::CategoryType::none}, game);
}

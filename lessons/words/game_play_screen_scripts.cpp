/*
 * Turns button presses and the Escape key into lesson steps, rebuilds or an exit. Next, previous
 * and restart all go through Step(), which hands PressLessonStep a callback that silences the
 * button figures and then rebuilds the lesson. DataResetStart() refreshes what depends on the
 * selected item: the end labels, the frozen figures and which step buttons show. Other components
 * reach this one through the static instance, set in awake().
 */
#include "lessons/words/game_play_screen_scripts.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/ui/input.h"
#include "lessons/common/lesson_step.h"
#include "lessons/common/stop_all.h"
#include "lessons/words/animate.h"
#include "lessons/words/word_rebuild.h"
#include "shell/category.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"
#include "shell/resource_paths.h"
#include "shell/shell_calls.h"
#include "shell/sound_manager.h"

namespace {
// Initialising this constant is what registers the hook, which empties instance when the world
// resets its statics.
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { GamePlayScreenScripts::instance = nullptr; });
    return true;
}();

void rebuildLesson() {
    if (GameController* gc = GameController::instance.get())
        DataResetForwords(*gc);
    else
        engine::logLine("GamePlayScreenScripts: no GameController to rebuild the lesson");
}
}  // namespace

void GamePlayScreenScripts::awake() {
    instance = this;
}

void GamePlayScreenScripts::start() {
    if (engine::Button* restart = restartButton.get()) {
        // The listener holds a Ref instead of a bare this, so a press that finds it empty does
        // nothing.
        engine::Ref<GamePlayScreenScripts> self(this);
        restart->addListener([self] {
            if (GamePlayScreenScripts* s = self.get()) s->OnReStartAnimbButtonClick();
        });
    }
    DataResetStart();
}

void GamePlayScreenScripts::update() {
    if (engine::Input::getKeyDown(engine::Key::Escape)) OnBackClick();
}

void GamePlayScreenScripts::DataResetStart() {
    // The ends of the train.
    _firstWagontxt.clear();
    _lastWagontxt.clear();
    if (const std::vector<std::string>* labels = shell::OpenTrainLabels();
        labels && !labels->empty()) {
        // With a single label both ends hold the same text; with none both stay empty.
        _firstWagontxt = labels->front();
        _lastWagontxt = labels->back();
    } else {
        engine::logLine("GamePlayScreenScripts: no train to step along");
    }

    // The animated buttons stand still.
    if (engine::Object* group = _buttonParentTF.get())
        for (engine::SkeletonGraphic* figure :
             group->getComponentsInChildren<engine::SkeletonGraphic>(true))
            if (engine::TrackEntry* entry = figure->setAnimation(0, "Idle_2", false))
                entry->timeScale = 0;

    // Next and previous at the ends.
    const TrainEnds ends = OpenItemEnds();
    // An item that is both first and last hides both buttons.
    if (engine::Object* next = nextbtObj.get()) next->setActive(!ends.last);
    if (engine::Object* prev = prevbtObj.get()) prev->setActive(!ends.first);
}

void GamePlayScreenScripts::SetOffRaycastOfButtons() {
    // Replaces the authored group with the one the helper returns, which a later DataResetStart()
    // walks for figures.
    _buttonParentTF = StopButtonFiguresTakingTouches();
}

void GamePlayScreenScripts::VariableReset() {
    // Drops the reference only; the object itself is not destroyed here.
    completeObjPrefab = nullptr;
    _isOnePress = true;
}

void GamePlayScreenScripts::Step(int step) {
    // The word lessons' presses are not logged.
    PressLessonStep(step, StepPress{2, false}, [this] {
        SetOffRaycastOfButtons();
        rebuildLesson();
    });
}

void GamePlayScreenScripts::OnNextButtonClick() {
    Step(+1);
}

void GamePlayScreenScripts::OnPrevButtonClick() {
    Step(-1);
}

void GamePlayScreenScripts::OnReStartAnimbButtonClick() {
    Step(0);
}

void GamePlayScreenScripts::OnBackClick() {
    // The explanation clip and the final panel's sound stop before the lesson goes.
    LeaveLesson("GamePlayScreenScripts", [] {
        // Each link may be empty, so a missing clip or panel skips only its own stop.
        if (StopAll* clip = StopAll::obj.get())
            if (engine::TimelinePlayer* timeline = clip->timelinePlayer.get()) timeline->stop();
        if (Animate* panel = Animate::instance.get())
            if (engine::AudioSource* sound = panel->finalAudioSource.get()) sound->stop();
    });
}

ENGINE_REGISTER_COMPONENT(GamePlayScreenScripts);

// GameController's scene flow: leaving a lesson for the home screen, replacing every scene by
// another, and the covered wait and delayed uncover of the lessons' in-place rebuilds. The
// controller carries these because it is the one component that outlives every scene; each
// operation starts a routine of its own and returns at once, and nothing stops a second call while
// a first one still waits.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "shell/game_controller.h"
#include "shell/home_screen.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"
#include "shell/sound_manager.h"
#include "shell/transition_effect.h"

namespace {

void setGate(bool open) {
    if (InputManager* gate = InputManager::instance.get()) gate->isCanInput(open);
}

void coverScreen() {
    if (TransitionEffect* fx = TransitionEffect::instance.get())
        fx->PlayEffectsTransition();
    else
        engine::logLine("GameController: no TransitionEffect to cover the screen");
}

void uncoverScreen() {
    if (TransitionEffect* fx = TransitionEffect::instance.get())
        fx->PlayEffectsTransitionReverse();
    else
        engine::logLine("GameController: no TransitionEffect to uncover the screen");
}

}  // namespace

void GameController::SceneUnLoad(std::string sceneName) {
    startRoutine(SceneUnLoadCoro(std::move(sceneName)));
}

engine::Routine GameController::SceneUnLoadCoro(std::string sceneName) {
    visit.End();
    setGate(false);
    coverScreen();
    co_await engine::wait(1);
    engine::world().scenes().unloadSceneAsync(sceneName);
    if (LevelScreenEvent* context = LevelScreenEvent::instance.get())
        context->CloseCanvasAndCam(true);
    else
        engine::logLine("GameController: no LevelScreenEvent to show the home camera and canvas");
    if (GameController* gc = instance.get()) gc->spellDataHolder.reset();
    uncoverScreen();
    HomeScreen::Get().RestartTrainSounds();
    HomeScreen::Get().ShownAgain();
    setGate(true);
}

void GameController::LoadScene(std::string sceneName) {
    startRoutine(LoadSceneCoro(std::move(sceneName)));
}

engine::Routine GameController::LoadSceneCoro(std::string sceneName) {
    coverScreen();
    _timeTemp = static_cast<float>(engine::gameTime().time());
    std::shared_ptr<engine::AsyncOperation> op =
        engine::world().scenes().loadSceneAsync(sceneName, engine::LoadMode::Single);
    engine::Ref<GameController> self(this);
    op->onCompleted([self](engine::AsyncOperation& done) {
        // A scene that could not be built completes too; there is nothing to cover for.
        if (self && !done.failed) self->AsyncOperation_Completed(done);
    });
    op->allowSceneActivation = false;
    // The conditions see the load through a plain pointer: `op` itself lives in this routine's
    // frame until the end (a lambda with owning captures inside a co_await expression is
    // destroyed once too often by g++ 12).
    engine::AsyncOperation* load = op.get();
    // Held activation stops the progress at 0.9; a scene that cannot be built never gets there.
    co_await engine::until([load] { return load->progress >= 0.9f || load->failed; });
    co_await engine::until([this, load] {
        return load->failed ||
               (engine::gameTime().time() - _timeTemp >= kMinLoadSeconds && load->progress >= 0.9f);
    });
    if (op->failed) {
        engine::logLine("GameController: the scene \"" + sceneName + "\" could not be loaded");
        uncoverScreen();
        co_return;
    }
    op->allowSceneActivation = true;
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySound("SettingClick");
}

void GameController::AsyncOperation_Completed(engine::AsyncOperation&) {
    coverScreen();
    if (LevelScreenEvent* context = LevelScreenEvent::instance.get()) context->GiveReference();
}

void GameController::PlayFadeOutAfterTime(float t) {
    startRoutine(PlayFadeOutAfterSometimes(t));
}

engine::Routine GameController::PlayFadeOutAfterSometimes(float t) {
    co_await engine::wait(t);
    uncoverScreen();
}

void GameController::RebuildLesson(float t, std::function<void()> rebuild) {
    coverScreen();
    startRoutine(RebuildLessonAfter(t, std::move(rebuild)));
}

engine::Routine GameController::RebuildLessonAfter(float t, std::function<void()> rebuild) {
    co_await engine::wait(t);
    rebuild();
    startRoutine(PlayFadeOutAfterSometimes(0.15f));
}

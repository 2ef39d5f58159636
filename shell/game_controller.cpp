/*
 * Runs start-up as two chained routines: start() begins StartUp, which requests the home scene and
 * then hands over to UnloadFlashScreenCoro. The click and timer handlers only set
 * isFlashScreenDone, which that second routine polls, so the splash is unloaded in one place
 * whichever handler comes first.
 */
#include "shell/game_controller.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "shell/category.h"
#include "shell/launch_content.h"

ENGINE_REGISTER_COMPONENT(GameController);

void GameController::SceneFlag() {
    isFlashScreenDone = true;
}
void GameController::OnClickeSkipButton() {
    isFlashScreenDone = true;
}
void GameController::OpenMainScreen() {
    isFlashScreenDone = true;
}

void GameController::ShowItem(std::shared_ptr<const SpellDataHolder> record,
                              const std::string& item) {
    // The category is read from Category::categorytype now, so it must be selected before this
    // call.
    spellDataHolder = std::move(record);
    visit.Begin(Category::Name(Category::categorytype), item);
}

void GameController::LoadTrainScene() {
    engine::world().scenes().loadSceneAsync(kHomeScene, engine::LoadMode::Additive);
}

void GameController::UnloadFlashScreen() {
    startRoutine(UnloadFlashScreenCoro());
}

void GameController::awake() {
    // A second controller (a scene that carries one too) is left unregistered, not destroyed.
    if (!instance) instance = this;
    engine::gameTime().setTimeScale(1);
    engine::platform().device().setScreenSleep(false);
}

void GameController::start() {
    startRoutine(StartUp());
}

void GameController::onDisable() {
    engine::platform().device().setScreenSleep(true);
}

engine::Routine GameController::StartUp() {
    co_await engine::wait(2);  // the splash shows alone
    LoadTrainScene();
    // The controller sits in the splash scene, so it must be persistent before that scene is
    // unloaded.
    engine::Object::dontDestroyOnLoad(gameObject());
    // Called by name, so the string must match the one registered in describe(). With the
    // defaults, the flag is set at the latest 2 + 12 = 14 s after start.
    invoke("SceneFlag", flashScreenTimer);
    UnloadFlashScreen();
}

engine::Routine GameController::UnloadFlashScreenCoro() {
    co_await engine::wait(flashScreenMinTime);
    // Read once: a notification that arrives later does not change what the splash waits for.
    const bool openedByNotification = LaunchContent::Get().OpenedByNotification();
    if (openedByNotification) {
        co_await engine::until(
            [this] { return LaunchContent::Get().ContentOpened() && isFlashScreenDone; });
    } else {
        co_await engine::until([this] { return isFlashScreenDone; });
    }
    // After an early skip the deferred call is still pending.
    cancelInvoke("SceneFlag");
    engine::world().scenes().unloadSceneAsync(kSplashScene);
}

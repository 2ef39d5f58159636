// GameController: the one controller that lives for the whole run.
//
// It sits in the splash scene "SplashScreen". At start-up it shows the splash alone for 2 s, then
// requests the home scene "Train_English" on top of it, makes itself persistent, and keeps the
// splash up until the splash is declared done: at the latest `flashScreenTimer` seconds after the
// home scene was requested, earlier when the splash's content calls OnClickeSkipButton or
// OpenMainScreen, but never before `flashScreenMinTime` seconds have passed. When the app was
// launched by a push notification or deep link (read once, when the minimum time is over) the
// splash also waits until the content opener has opened the named content. Then the splash scene
// is unloaded; the home screen, which waited for `isFlashScreenDone`, takes over.
//
// While the controller runs the screen never dims; when it is disabled (the app is closing) the
// screen's sleep goes back to the system.
// Meets: CheckFlashScreen and the category-button train (home scene; they wait for the done flag),
// PushNotification and OpenContent (services), the notification handling (reads the done flag).
#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"

class GameController : public engine::Component {
    ENGINE_COMPONENT(GameController)
  public:
    static constexpr const char* kSplashScene = "SplashScreen";
    static constexpr const char* kHomeScene = "Train_English";

    static inline engine::Ref<GameController> instance;

    // After the home scene has been requested: the splash is done at the latest after
    // flashScreenTimer seconds and stays at least flashScreenMinTime seconds.
    float flashScreenTimer = 12;
    float flashScreenMinTime = 2;
    bool isFlashScreenDone = false;

    // Each declares the splash done (setting it twice is harmless). SceneFlag is the deferred call
    // of start-up; the other two are for the splash's content (a skip control, the presentation's
    // end).
    void SceneFlag();
    void OnClickeSkipButton();
    void OpenMainScreen();

    // Requests the home scene additively.
    void LoadTrainScene();
    // Starts the splash unload routine.
    void UnloadFlashScreen();

    void awake() override;
    void start() override;
    void onDisable() override;

    static void describe(engine::Schema<GameController>& s) {
        s.field("flashScreenTimer", &GameController::flashScreenTimer)
            .field("flashScreenMinTime", &GameController::flashScreenMinTime)
            .method("SceneFlag", &GameController::SceneFlag)
            .method("OnClickeSkipButton", &GameController::OnClickeSkipButton)
            .method("OpenMainScreen", &GameController::OpenMainScreen)
            .method("LoadTrainScene", &GameController::LoadTrainScene)
            .method("UnloadFlashScreen", &GameController::UnloadFlashScreen);
    }

  private:
    engine::Routine StartUp();
    engine::Routine UnloadFlashScreenCoro();
};

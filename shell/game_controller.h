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
// the notification handling (through LaunchContent; it also reads the done flag), the lessons'
// in-place rebuilds (RebuildLesson).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/schema.h"
#include "shell/lesson_visit.h"
#include "shell/records.h"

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

    // ---- Scene flow (shell/scene_flow.cpp): each starts a routine and returns at once ----
    // The content record of the item the open lesson shows; set by the lesson, cleared when a
    // lesson scene is unloaded.
    std::shared_ptr<const SpellDataHolder> spellDataHolder;
    // The open lesson's visit of its item (time, wrong drops, restarts, finishing).
    LessonVisit visit;
    // A lesson shows `item` of the selected category: its record is `record`, its visit begins.
    void ShowItem(std::shared_ptr<const SpellDataHolder> record, const std::string& item);
    // When the current single-mode load started (scaled seconds).
    float _timeTemp = 0;
    // A single-mode load is activated no earlier than this after it started.
    static constexpr float kMinLoadSeconds = 0.166f;

    // Leaves the lesson scene `sceneName` for the home screen: input closes, the screen is covered,
    // 1 s later the scene starts unloading, the home camera and canvas show, the record is
    // cleared, the screen uncovers, the home trains' sounds start again and input opens.
    void SceneUnLoad(std::string sceneName);
    // Replaces every loaded scene by `sceneName` behind the cover.
    void LoadScene(std::string sceneName);
    // Completion of LoadScene's load: covers again and looks up the home camera and canvas.
    void AsyncOperation_Completed(engine::AsyncOperation& obj);
    // Uncovers the screen `t` seconds from now (starts PlayFadeOutAfterSometimes).
    void PlayFadeOutAfterTime(float t);
    // The routine behind it; the lessons' in-place resets start it themselves.
    engine::Routine PlayFadeOutAfterSometimes(float t);

    // ---- In-place rebuilds of the open lesson ----
    // Stepping to another item rebuilds the lesson in place behind the transition cover: the
    // screen starts to be covered now, `rebuild` runs `t` seconds later (the screen is covered by
    // then) and the screen uncovers 0.15 s after it. The lesson kinds bring their own steps; the
    // controller owns the wait, because it outlives every scene.
    void RebuildLesson(float t, std::function<void()> rebuild);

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
            .method("UnloadFlashScreen", &GameController::UnloadFlashScreen)
            .method("SceneUnLoad", &GameController::SceneUnLoad)
            .method("LoadScene", &GameController::LoadScene)
            .method("PlayFadeOutAfterTime", &GameController::PlayFadeOutAfterTime);
    }

  private:
    engine::Routine StartUp();
    engine::Routine UnloadFlashScreenCoro();
    engine::Routine SceneUnLoadCoro(std::string sceneName);
    engine::Routine LoadSceneCoro(std::string sceneName);
    engine::Routine RebuildLessonAfter(float t, std::function<void()> rebuild);
};

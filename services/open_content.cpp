/*
 * Drives the home screen to a given train and wagon in one routine, with input shut and the global
 * clock sped up. The wagon index is checked before the train switch and the train after it. All
 * three exits restore the time scale, then call Finish; only the successful one also opens the
 * main screen.
 */
#include "services/open_content.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/push_notification.h"
#include "shell/category.h"
#include "shell/game_controller.h"
#include "shell/home_screen.h"
#include "shell/input_manager.h"

ENGINE_REGISTER_COMPONENT(OpenContent);

namespace {
void setInput(bool open) {
    if (InputManager* gate = InputManager::instance.get()) gate->isCanInput(open);
}
}  // namespace

void OpenContent::OpenThisContent(int cat, int con) {
    startRoutine(OpenThisContentCoro(cat, con));
}

engine::Routine OpenContent::OpenThisContentCoro(int cat, int con) {
    setInput(false);
    engine::gameTime().setTimeScale(timeScale);
    auto homeReady = engine::until([] { return HomeScreen::Get().Ready(); });
    co_await homeReady;

    const int wagons = HomeScreen::Get().WagonCount(cat);
    // Indexes are zero-based: with 4 wagons, 0 to 3 pass and 4 gives up.
    if (con < 0 || con >= wagons) {
        engine::logLine("OpenContent: train " + std::to_string(cat) + " has no wagon " +
                        std::to_string(con) + " (it has " + std::to_string(wagons) +
                        "); nothing is opened");
        engine::gameTime().setTimeScale(1);
        Finish();
        co_return;
    }
    // Waits run on scaled time: 2 seconds at scale 5 last 0.4 real seconds.
    co_await engine::wait(timeBeforeTainClick);
    HomeScreen::Get().SwitchToTrain(cat);
    co_await engine::wait(timeAfterTainClick);
    // Without this check, OpenWagon could open wagon con of whichever train is still selected.
    if (static_cast<int>(Category::categorytype) != cat) {
        engine::logLine("OpenContent: the home screen did not switch to train " +
                        std::to_string(cat) + "; nothing is opened");
        engine::gameTime().setTimeScale(1);
        Finish();
        co_return;
    }
    HomeScreen::Get().OpenWagon(con);
    engine::gameTime().setTimeScale(1);
    co_await engine::nextFrame();
    Finish();
    // The lesson has begun: the splash makes way now (no sooner than its minimum time), so the
    // child sees its pop-in and hears its voice rather than having them spent behind the cover.
    if (GameController* controller = GameController::instance.get()) controller->OpenMainScreen();
}

// Leaves the time scale alone, so callers must reset it first.
void OpenContent::Finish() {
    isContentOpen = true;
    PushNotification::Instance()->isOpenByPushNoti = false;
    setInput(true);
}

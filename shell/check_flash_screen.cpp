/*
 * Deactivates one object at start and leaves it to a routine to activate it again.
 */
#include "shell/check_flash_screen.h"

#include "engine/core/log.h"
#include "shell/game_controller.h"

ENGINE_REGISTER_COMPONENT(CheckFlashScreen);

void CheckFlashScreen::start() {
    if (allTrainSound)
        allTrainSound->setActive(false);
    else
        engine::logLine("CheckFlashScreen on " + object().name() + ": allTrainSound is not set");
    startRoutine(WaitForSplash());
}

engine::Routine CheckFlashScreen::WaitForSplash() {
    co_await engine::until([] {
        // The controller is looked up again at each poll, so a null one ends the wait at any
        // point.
        GameController* c = GameController::instance.get();
        return !c || c->isFlashScreenDone;
    });
    co_await engine::waitReal(1);
    if (allTrainSound) allTrainSound->setActive(true);
}

// CheckFlashScreen: holds the home screen's train sounds back until the splash is done.
//
// The home scene loads under the splash; its train sound players sit under `allTrainSound`, which
// this component deactivates when it starts and activates again 1 second of real time after the
// persistent controller's `isFlashScreenDone` (real time, so that a sped-up start-up does not bring
// the sounds in early). Without a controller (the home scene opened on its own) there is no splash
// to wait for.
// Meets: GameController (the done flag).
#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"

class CheckFlashScreen : public engine::Component {
    ENGINE_COMPONENT(CheckFlashScreen)
  public:
    engine::Ref<engine::Object> allTrainSound;

    void start() override;

    static void describe(engine::Schema<CheckFlashScreen>& s) {
        s.field("allTrainSound", &CheckFlashScreen::allTrainSound);
    }

  private:
    engine::Routine WaitForSplash();
};

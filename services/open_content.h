// OpenContent: drives the home screen to the train and wagon a push message or deep link named,
// as a child's taps would, with the whole app running `timeScale` (5) times faster meanwhile.
//
// OpenThisContentCoro(cat, con): input off and the time scale up; once the home screen is there,
// `timeBeforeTainClick` scaled seconds later it switches to train `cat`, `timeAfterTainClick` later
// it opens wagon button `con` of that train and the time scale returns to 1; a frame later
// `isContentOpen` is set, PushNotification's `isOpenByPushNoti` cleared and input opened again.
// A wagon index the train does not have, or a train switch the home screen refused, gives up
// the same way without opening anything (and the time scale returns to 1).
//
// A single-instance component: reached through Singleton<OpenContent>::Instance().
// Meets: PushNotification, GameController (start-up waits for `isContentOpen`), the home screen
// (through shell/home_screen.h), InputManager.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "shell/singleton.h"

class OpenContent : public Singleton<OpenContent> {
    ENGINE_COMPONENT(OpenContent)
  public:
    float timeBeforeTainClick = 2;  // scaled seconds before switching to the train
    float timeAfterTainClick = 2;   // scaled seconds between the train and the wagon
    float timeScale = 5;            // the global time scale while the home screen is driven
    // The opening has finished, or was given up.
    bool isContentOpen = false;

    // The callback of the platform's form is not used; the routine is started directly.
    void OpenThisContent(int cat, int con);
    engine::Routine OpenThisContentCoro(int cat, int con);

    static void describe(engine::Schema<OpenContent>& s) {
        s.base<Singleton<OpenContent>>()
            .field("timeBeforeTainClick", &OpenContent::timeBeforeTainClick)
            .field("timeAfterTainClick", &OpenContent::timeAfterTainClick)
            .field("timeScale", &OpenContent::timeScale);
    }

  private:
    void Finish();
};

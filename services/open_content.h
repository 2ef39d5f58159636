// OpenContent: drives the home screen to the train and wagon a push message or deep link named.
//
// For now it carries its state only; the driving comes with the notification work. Start-up already
// reads `isContentOpen`: true once the opener has finished opening the notified content or has
// given up (false at start).
//
// A single-instance component: reached through Singleton<OpenContent>::Instance().
// Meets: PushNotification, GameController (start-up waits for the content), the category switcher
// and the trains (home), InputManager.
#pragma once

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

    static void describe(engine::Schema<OpenContent>& s) {
        s.base<Singleton<OpenContent>>()
            .field("timeBeforeTainClick", &OpenContent::timeBeforeTainClick)
            .field("timeAfterTainClick", &OpenContent::timeAfterTainClick)
            .field("timeScale", &OpenContent::timeScale);
    }
};

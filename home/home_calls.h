// Small calls into the app's shared services that the home screen makes all the time: the input
// gate, named sounds, the transition cover, analytics, and the two stored values it reads.
//
// Each service is reached through its registered instance at the moment of the call. The home scene
// is sometimes run without one of them (a test of a single train, the home scene opened on its
// own); then the call says so in the log and the screen goes on as if the service had done its
// part: a missing gate counts as open, a missing cover takes no time.
// Meets: InputManager, SoundManager, TransitionEffect, EventLog, the settings store.
#pragma once

#include <string>
#include <string_view>

namespace home {

// The input gate.
bool inputOpen();
void setInput(bool open);

// SoundManager.PlaySound.
void playSound(const std::string& name);

// The transition: its length T, cover, cover with the loading indicator, uncover, and hiding the
// loading indicator.
float transitionTime();
void cover();
void coverWithLoading();
void uncover();
void hideLoadingIndicator();

// Analytics, through the facade.
void logEvent(const std::string& name, const std::string& type, const std::string& detail);
void screenView(const std::string& name);
void screenViewWithClass(const std::string& name, const std::string& screenClass);

// The settings store (absent keys read 0).
int prefInt(std::string_view key);
void setPrefInt(std::string_view key, int value);

// True while content named by a push notification or deep link is being opened.
bool openingForNotification();

}  // namespace home

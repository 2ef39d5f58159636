/*
 * Forwards the home screen's calls to the shared services and keeps no state of its own. Where an
 * instance may be absent, the lookup is repeated on each call. Sounds and the three cover calls
 * log a missing service, while the input gate, the transition length and the loading indicator
 * fall back silently. Analytics, settings and the notification flag are reached directly, with no
 * fallback.
 */
#include "home/home_calls.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "services/push_notification.h"
#include "shell/event_log.h"
#include "shell/input_manager.h"
#include "shell/sound_manager.h"
#include "shell/transition_effect.h"

namespace home {

bool inputOpen() {
    InputManager* gate = InputManager::instance.get();
    return gate ? gate->isCanInput() : true;
}

void setInput(bool open) {
    // The same name serves both ways: isCanInput() with an argument sets the gate, without one it
    // reads it.
    if (InputManager* gate = InputManager::instance.get()) gate->isCanInput(open);
}

void playSound(const std::string& name) {
    if (SoundManager* sounds = SoundManager::instance.get())
        sounds->PlaySound(name);
    else
        engine::logLine("home: no SoundManager to play \"" + name + "\"");
}

float transitionTime() {
    TransitionEffect* fx = TransitionEffect::instance.get();
    // With 0, a caller that waits for the transition goes on without a pause.
    return fx ? fx->transitionTime : 0.0f;
}

void cover() {
    if (TransitionEffect* fx = TransitionEffect::instance.get())
        fx->PlayEffectsTransition();
    else
        engine::logLine("home: no TransitionEffect to cover the screen");
}

void coverWithLoading() {
    if (TransitionEffect* fx = TransitionEffect::instance.get())
        fx->PlayEffectsTransitionWithLoadObject();
    else
        engine::logLine("home: no TransitionEffect to cover the screen");
}

void uncover() {
    if (TransitionEffect* fx = TransitionEffect::instance.get())
        fx->PlayEffectsTransitionReverse();
    else
        engine::logLine("home: no TransitionEffect to uncover the screen");
}

void hideLoadingIndicator() {
    TransitionEffect* fx = TransitionEffect::instance.get();
    if (!fx) return;
    // The indicator may be absent even when the transition exists, so it is tested separately; one
    // that is already hidden is left alone.
    if (engine::Object* loading = fx->loadingObj.get(); loading && loading->activeSelf())
        loading->setActive(false);
}

void logEvent(const std::string& name, const std::string& type, const std::string& detail) {
    EventLog::Instance()->LogEventWith(name, type, detail);
}

void screenView(const std::string& name) {
    EventLog::Instance()->SetEventScreenView(name);
}

void screenViewWithClass(const std::string& name, const std::string& screenClass) {
    EventLog::Instance()->SetEventScreenViewForPlayScreen(name, screenClass);
}

int prefInt(std::string_view key) {
    return engine::platform().settings().getInt(key);
}

void setPrefInt(std::string_view key, int value) {
    engine::platform().settings().setInt(key, value);
}

// OnClickCategory() in the level manager uses this to leave out the click event when a
// notification, not the child, chose the category.
bool openingForNotification() {
    return PushNotification::Instance()->isOpenByPushNoti;
}

}  // namespace home

// The registries of the interfaces the shell declares for the layers above it.
#include "engine/core/log.h"
#include "shell/home_screen.h"
#include "shell/launch_content.h"

namespace {

// HomeScreen::Get hands this out while nothing is registered, so callers get a usable reference
// and need no null check. Commands only log, and the queries describe an empty home that is not
// ready.
class NoHomeScreen : public HomeScreen {
  public:
    void RestartTrainSounds() override {
        engine::logLine("GameController: no home screen; the train sounds stay off");
    }
    void SwitchToTrain(int k) override {
        engine::logLine("HomeScreen: no home screen to switch to train " + std::to_string(k));
    }
    void OpenWagon(int i) override {
        engine::logLine("HomeScreen: no home screen to open wagon " + std::to_string(i));
    }
    bool Ready() const override { return false; }
    std::vector<std::string> WagonLabels(int) const override { return {}; }
    int WagonCount(int) const override { return 0; }
};

class NotLaunchedForContent : public LaunchContent {
  public:
    bool OpenedByNotification() const override { return false; }
    // True although nothing was opened, so without registered answers no content is reported as
    // still pending.
    bool ContentOpened() const override { return true; }
};

// Returned by reference so that Get reads and Register writes the same pointer; as a
// function-local static it is ready even for a registration made during static initialisation.
HomeScreen*& registeredHome() {
    static HomeScreen* home = nullptr;
    return home;
}

const LaunchContent*& registeredLaunch() {
    static const LaunchContent* answers = nullptr;
    return answers;
}

}  // namespace

HomeScreen& HomeScreen::Get() {
    static NoHomeScreen none;
    HomeScreen* home = registeredHome();
    return home ? *home : none;
}

// Takes no ownership: the object must outlive its registration, and registering null brings the
// fallback back.
void HomeScreen::Register(HomeScreen* home) {
    registeredHome() = home;
}

const LaunchContent& LaunchContent::Get() {
    static const NotLaunchedForContent none;
    const LaunchContent* answers = registeredLaunch();
    return answers ? *answers : none;
}

void LaunchContent::Register(const LaunchContent* answers) {
    registeredLaunch() = answers;
}

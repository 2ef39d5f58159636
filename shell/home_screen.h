// HomeScreen: what the layers under the home screen ask of it while the app runs.
//
// The scene flow restarts the trains' running sounds when a lesson closes, and the notification
// handling switches to a category train and opens one of its wagons. The home screen sits above
// them, so it registers its own implementation once (home/home_screen_hooks.cpp); until one is
// registered (a run without the home screen linked in) every request is logged and ignored.
// Meets: GameController's scene flow, OpenContent (services), LevelManager and TrainScroll (home).
#pragma once

#include <string>
#include <vector>

class HomeScreen {
  public:
    virtual ~HomeScreen() = default;

    // The category-button train's sound (switched on again if something switched it off) and the
    // current category train's sound, restarted.
    virtual void RestartTrainSounds() = 0;
    // Switches to the train of category `k` (a CategoryType value), as a tap on its button does.
    virtual void SwitchToTrain(int k) = 0;
    // Opens the lesson of wagon `i` (0 is the first wagon) of the train now shown.
    virtual void OpenWagon(int i) = 0;
    // The category switcher is there (the home scene has started).
    virtual bool Ready() const = 0;
    // Train k's wagon labels in train order, and its number of wagon buttons (none: empty, 0).
    virtual std::vector<std::string> WagonLabels(int k) const = 0;
    virtual int WagonCount(int k) const = 0;
    // The home screen shows again after a lesson (the trains' stars catch up with it).
    virtual void ShownAgain() {}

    // The registered home screen, or a stand-in that logs each request.
    static HomeScreen& Get();
    // Registers the home screen's implementation (it must outlive every run); null removes it.
    static void Register(HomeScreen* home);
};

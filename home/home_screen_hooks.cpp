// The home screen's answers to the layers under it (shell/home_screen.h), registered once when
// the home screen is linked in.
#include "engine/core/log.h"
#include "home/grownups/progress_view.h"
#include "home/level_manager.h"
#include "home/train_scroll.h"
#include "shell/category.h"
#include "shell/home_screen.h"

namespace {

// Holds no state: the level manager is looked up at each call. Without one, the actions log a line
// and the queries answer false, empty or 0.
class HomeScreenHooks : public HomeScreen {
  public:
    void RestartTrainSounds() override {
        LevelManager* switcher = LevelManager::instance.get();
        if (!switcher) {
            engine::logLine("GameController: no LevelManager; the train sounds stay off");
            return;
        }
        if (TrainScroll* buttons = switcher->categoryButtonTrain()) {
            if (engine::AudioSource* sound = buttons->trainAudioSource.get()) {
                // Enabled before it is played; a sound already running is not started over.
                if (!sound->enabled()) sound->setEnabled(true);
                if (!sound->isPlaying()) sound->play();
            }
        }
        if (TrainScroll* current = switcher->trainOf(static_cast<int>(Category::categorytype)))
            if (engine::AudioSource* sound = current->trainAudioSource.get()) sound->play();
    }

    // Takes the same path as a tap on a category button, so a closed input gate refuses it too.
    void SwitchToTrain(int k) override {
        if (LevelManager* switcher = LevelManager::instance.get())
            switcher->OnClickCategory(k);
        else
            engine::logLine("HomeScreen: no LevelManager to switch to train " + std::to_string(k));
    }

    void OpenWagon(int i) override {
        LevelManager* switcher = LevelManager::instance.get();
        // The wagon index counts within the train of the current category, so a switch to another
        // train has to come before this call.
        TrainScroll* train =
            switcher ? switcher->trainOf(static_cast<int>(Category::categorytype)) : nullptr;
        if (train)
            train->OnClickOpenSceneOfObject(i);
        else
            engine::logLine("HomeScreen: no train to open wagon " + std::to_string(i));
    }

    // The trains know their wagons once they have started.
    bool Ready() const override {
        LevelManager* switcher = LevelManager::instance.get();
        if (!switcher || !switcher->state().started) return false;
        // One train that has not started holds the answer at false; an empty slot is skipped, or
        // it would do so for good.
        for (int k = 0; k < static_cast<int>(switcher->categoryscrollsArr.size()); ++k)
            if (TrainScroll* train = switcher->trainOf(k); train && !train->state().started)
                return false;
        return true;
    }

    std::vector<std::string> WagonLabels(int k) const override {
        LevelManager* switcher = LevelManager::instance.get();
        TrainScroll* train = switcher ? switcher->trainOf(k) : nullptr;
        return train ? train->txt_wegonArr : std::vector<std::string>{};
    }

    // Reads the log again, so a lesson finished since the last showing gets its star.
    void ShownAgain() override { grownups::ShowDoneStars(grownups::CurrentProgress()); }

    int WagonCount(int k) const override {
        LevelManager* switcher = LevelManager::instance.get();
        TrainScroll* train = switcher ? switcher->trainOf(k) : nullptr;
        // Counts the buttons, not the labels that WagonLabels returns.
        return train ? static_cast<int>(train->buttonsArr.size()) : 0;
    }
};

// The variable exists so that its initializer runs at program start. The function-local static
// keeps the registered pointer valid after the lambda returns.
[[maybe_unused]] const bool registered = [] {
    static HomeScreenHooks hooks;
    HomeScreen::Register(&hooks);
    return true;
}();

}  // namespace

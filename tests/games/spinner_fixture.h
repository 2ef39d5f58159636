// The real app on the simulated clock with the real content, brought to the home screen, and the
// spinner scene opened over it for one play-games wagon the way the play-games train opens it
// (the wagon's category and label selected, the home camera hidden, the scene loaded additively
// and made active).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_host.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "games/controller.h"
#include "games/needle.h"
#include "games/rotate_needle.h"
#include "games/select_timeline.h"
#include "games/spinner.h"
#include "home/level_manager.h"
#include "shell/category.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"
#include "shell/shell_fixture.h"

namespace spinnertest {

// The play-games wagons in train order (their index is the SubCategory value).
inline const std::vector<std::string> kWagons = {
    "Shapes", "Fruits", "Vegetables", "Colors", "CapitalAlphabets", "Numbers", "Words"};

struct SpinnerApp : ::testing::Test {
    TraceCapture trace;
    std::unique_ptr<app::AppHost> host;

    SpinnerApp() {
        engine::setLogQuiet(true);
        app::Options o;
        o.headless = true;
        std::string error;
        host = app::AppHost::create(o, &error);
        if (!host) {
            ADD_FAILURE() << error;
            return;
        }
        host->start();
        auto homeUp = [] {
            return GameController::instance && GameController::instance->isFlashScreenDone &&
                   LevelManager::instance && InputManager::instance &&
                   InputManager::instance->isCanInput();
        };
        for (int i = 0; i < 60 * 40 && !homeUp(); ++i) host->step();
        if (!homeUp()) ADD_FAILURE() << "the home screen did not come up";
    }
    ~SpinnerApp() override { engine::setLogQuiet(false); }

    engine::World& world() { return host->world(); }
    double now() const { return engine::gameTime().unscaledTime(); }
    void run(double seconds) {
        double end = now() + seconds - 1e-9;
        while (now() < end) host->step();
    }
    template <class F>
    bool runUntil(F done, double timeout) {
        double end = now() + timeout;
        while (!done() && now() < end) host->step();
        return done();
    }

    // Opens "SpinnerScene" for wagon `index` of kWagons and runs `settle` seconds.
    Controller* open(int index, double settle = 2.6) {
        Category::categorytype = Category::CategoryType::none;
        SubCategory::subcategorytype = static_cast<SubCategory::SubCategoryType>(index);
        LevelScreenEvent::loadObject = kWagons[index];
        if (LevelScreenEvent* home = LevelScreenEvent::instance.get())
            home->CloseCanvasAndCam(false);
        world().scenes().loadSceneAsync("SpinnerScene", engine::LoadMode::Additive);
        if (!runUntil([this] { return world().scenes().getSceneByName("SpinnerScene"); }, 2))
            return nullptr;
        world().scenes().setActiveScene(world().scenes().getSceneByName("SpinnerScene"));
        run(settle);
        return Controller::instance.get();
    }
    void close() {
        world().scenes().unloadSceneAsync("SpinnerScene");
        run(0.1);
        if (LevelScreenEvent* home = LevelScreenEvent::instance.get())
            home->CloseCanvasAndCam(true);
    }

    // The names of the items on the wheel, slot by slot ("" for an empty slot).
    std::vector<std::string> wheel(const Controller& c) const {
        std::vector<std::string> out;
        for (int i = 0; i < c.SlotCount(); ++i) {
            engine::Object* slot = c.skeletonFiles->child(i);
            out.push_back(slot->childCount() ? slot->child(slot->childCount() - 1)->name() : "");
        }
        return out;
    }

    // A finger down on the centre of `o` for one frame, then up for one frame (the runner's tap).
    void tap(engine::Object* o) {
        ASSERT_NE(o, nullptr);
        engine::Vec2 p = engine::ui::screenRect(*o).center();
        engine::eventSystem().pointerDown(0, p);
        host->step();
        engine::eventSystem().pointerUp(0, p);
        host->step();
    }
    void tap(const char* name) { tap(world().find(name)); }
};

}  // namespace spinnertest

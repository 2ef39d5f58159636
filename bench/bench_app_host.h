// The real app on the simulated clock with the real content, brought to the home screen with a
// category train driven in and input open: the starting point of the app benchmarks; and the
// lesson benchmarks' way into a lesson and their drag.
#pragma once

#include <memory>
#include <string>

#include "app/app_host.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "home/level_manager.h"
#include "home/train_scroll.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"

inline bool benchInputOpen() {
    return InputManager::instance && InputManager::instance->isCanInput();
}

// Starts the app, waits for the home screen (at most 40 simulated seconds), calls the train of
// `category` and waits for input to open again. Returns that train, or null (and `host` may be
// null) when the app could not get there.
inline TrainScroll* startAppWithTrain(std::unique_ptr<app::AppHost>& host, int category) {
    engine::setLogQuiet(true);
    app::Options o;
    o.headless = true;
    o.contentDir = std::string(WAGON_SOURCE_DIR) + "/content";
    std::string error;
    host = app::AppHost::create(o, &error);
    if (!host) return nullptr;
    host->start();
    auto homeUp = [] {
        return GameController::instance && GameController::instance->isFlashScreenDone &&
               LevelManager::instance && benchInputOpen();
    };
    for (int i = 0; i < 60 * 40 && !homeUp(); ++i) host->step();
    if (!homeUp()) return nullptr;
    LevelManager::instance->OnClickCategory(category);
    for (int i = 0; i < 60 * 5 && !benchInputOpen(); ++i) host->step();
    TrainScroll* train = LevelManager::instance->trainOf(category);
    return train && train->contentRect ? train : nullptr;
}

// Opens the lesson of `item` on `train` as a wagon tap does: the selection is set, `scene` loads
// over the home screen and becomes the active scene. False when the scene did not come.
inline bool openLesson(app::AppHost& host, TrainScroll* train, const char* item,
                       const char* scene) {
    LevelScreenEvent::loadObject = item;
    LevelScreenEvent::instance->trainScroll = train;
    auto& scenes = engine::world().scenes();
    scenes.loadSceneAsync(scene, engine::LoadMode::Additive);
    for (int i = 0; i < 10 && !scenes.getSceneByName(scene); ++i) host.step();
    if (!scenes.getSceneByName(scene)) return false;
    scenes.setActiveScene(scenes.getSceneByName(scene));
    return true;
}

// The lesson benchmarks' drag: a finger held down on a piece that sweeps between the centres of
// two drop targets and back, two seconds each way, one frame a step.
struct SweepingFinger {
    app::AppHost* host = nullptr;
    engine::Vec2 finger, left, right;
    int frame = 0;

    // Presses on `piece` and makes the first few frames of the sweep.
    void press(app::AppHost& h, engine::Object& piece, engine::Object& from, engine::Object& to) {
        host = &h;
        finger = engine::ui::screenRect(piece).center();
        left = engine::ui::screenRect(from).center();
        right = engine::ui::screenRect(to).center();
        engine::eventSystem().pointerDown(0, finger);
        host->step();
        for (int i = 0; i < 5; ++i) step();
    }

    void step() {
        float t = static_cast<float>(frame % 240) / 120.0f;
        float k = t < 1 ? t : 2 - t;
        finger = {left.x + (right.x - left.x) * k, left.y};
        ++frame;
        engine::eventSystem().pointerMove(0, finger);
        host->step();
    }
};

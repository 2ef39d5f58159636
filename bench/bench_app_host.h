// The real app on the simulated clock with the real content, brought to the home screen with a
// category train driven in and input open: the starting point of the app benchmarks.
#pragma once

#include <memory>
#include <string>

#include "app/app_host.h"
#include "engine/core/log.h"
#include "home/level_manager.h"
#include "home/train_scroll.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"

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

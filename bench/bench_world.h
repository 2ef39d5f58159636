// A world with one empty, live scene for a benchmark to fill.
#pragma once

#include "engine/core/world.h"

inline void startEmptyScene(engine::World& world) {
    world.scenes().setBuilder([](const std::string&, engine::Scene&) { return true; });
    world.scenes().loadSceneAsync("Bench", engine::LoadMode::Single);
    world.step(1.0 / 60);
}

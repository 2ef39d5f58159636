// A world with one live scene and a 60 fps clock, for the motion tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace motiontest {

struct MotionTest : ::testing::Test {
    engine::World world;
    MotionTest() {
        world.scenes().setBuilder([](const std::string&, engine::Scene&) { return true; });
        world.scenes().loadSceneAsync("Stage", engine::LoadMode::Single);
        world.step(0);  // the first frame: the scene goes live at time 0
        engine::clearLogHistory();
    }
    void frame(double dt = 1.0 / 60) { world.step(dt); }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Runs frames until the scaled time has reached t (plus at most one frame).
    void runUntil(double t, double dt = 1.0 / 60) {
        while (engine::gameTime().time() < t - 1e-9) frame(dt);
    }
    double now() const { return engine::gameTime().time(); }
    static bool logged(const std::string& part) {
        for (auto& l : engine::logHistory())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace motiontest

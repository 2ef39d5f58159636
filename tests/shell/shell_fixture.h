// Shared set-up of the shell tests: a fresh World with a live stage scene, fresh in-memory platform
// services, and the trace captured with the simulated time of each line.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/lesson_kinds.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

struct TracedLine {
    double time;
    std::string line;
};

// Collects the trace while it lives.
class TraceCapture {
  public:
    TraceCapture() {
        previous_ = engine::setTraceSink([this](std::string_view l) {
            double t = engine::World::exists() ? engine::gameTime().unscaledTime() : 0.0;
            lines.push_back({t, std::string(l)});
        });
    }
    ~TraceCapture() { engine::setTraceSink(previous_); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Lines that start with `prefix`, in order.
    std::vector<TracedLine> starting(std::string_view prefix) const {
        std::vector<TracedLine> out;
        for (auto& l : lines)
            if (std::string_view(l.line).substr(0, prefix.size()) == prefix) out.push_back(l);
        return out;
    }
    // The time of the first line equal to `line`, or -1.
    double firstTime(std::string_view line) const {
        for (auto& l : lines)
            if (l.line == line) return l.time;
        return -1;
    }

    std::vector<TracedLine> lines;

  private:
    engine::TraceSink previous_;
};

struct ShellTest : ::testing::Test {
    std::unique_ptr<engine::World> world;
    std::map<std::string, std::function<void(engine::Scene&)>> scenes;

    ShellTest() {
        registerLessonKinds();
        engine::resetPlatform();
        world = std::make_unique<engine::World>();
        installBuilder();
    }
    ~ShellTest() override {
        world.reset();
        engine::resetPlatform();
    }

    void installBuilder() {
        world->scenes().setBuilder([this](const std::string& name, engine::Scene& s) {
            auto it = scenes.find(name);
            if (it == scenes.end()) return false;
            it->second(s);
            return true;
        });
    }

    // A live scene for objects made in code.
    engine::Scene& stage() {
        scenes["Stage"] = [](engine::Scene&) {};
        world->scenes().loadSceneAsync("Stage", engine::LoadMode::Single);
        frame();
        return *world->scenes().activeScene();
    }

    void frame(double dt = 1.0 / 60) { world->step(dt); }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Runs frames until `seconds` of unscaled time have passed.
    void run(double seconds) {
        double end = engine::gameTime().unscaledTime() + seconds - 1e-9;
        while (engine::gameTime().unscaledTime() < end) frame();
    }
    double now() const { return engine::gameTime().unscaledTime(); }
};

// One frame of the home screen while the child drags a category train, with the real content:
// the splash runs its course, the words train drives in, then a finger holds the train and moves
// it back and forth (40 pixels a frame, turning round every 30 frames), so that every frame has
// the trains' speed, pitch, volume, wheels and wind to follow, the scroll view's drag, and the
// endless scroll's recycling.
//   BM_HomeFrameWhileDragging            the frame's update alone (world.step)
//   BM_HomeFrameWhileDraggingAndDrawing  the same frame drawn by the renderer onto a software
//   target
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/app_host.h"
#include "bench_app_host.h"
#include "bench_drawn_frames.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "home/level_manager.h"
#include "home/train_scroll.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"

namespace {

// The app on the simulated clock, on the home screen with the words train in, a finger down on it.
struct DraggedHome {
    std::unique_ptr<app::AppHost> host;
    engine::Vec2 finger;
    int frame = 0;
    bool ready = false;

    DraggedHome() {
        TrainScroll* words = startAppWithTrain(host, 3);
        if (!words) return;
        // Any car in the middle of the screen will do for the finger.
        for (auto& car : words->contentRect->children()) {
            engine::Vec2 c = engine::ui::screenRect(*car).center();
            if (car->activeSelf() && c.x > engine::Screen::width() * 0.3f &&
                c.x < engine::Screen::width() * 0.7f) {
                finger = c;
                break;
            }
        }
        if (finger.x == 0) return;
        engine::eventSystem().pointerDown(0, finger);
        host->step();
        // The drag begins once the finger has gone past the drag threshold: start it here, so
        // that every measured frame moves the train.
        for (int i = 0; i < 5; ++i) step();
        travelled = 0;
        steps = 0;
        ready = true;
    }

    void step() {
        finger.x += (frame / 30) % 2 == 0 ? -40.0f : 40.0f;
        ++frame;
        engine::eventSystem().pointerMove(0, finger);
        host->step();
        TrainScroll* words = LevelManager::instance->trainOf(3);
        travelled += std::fabs(words->speedOfScrollH);
        ++steps;
    }

    // Checks that the finger really moved the train: the mean speed per frame.
    void report(benchmark::State& state) const {
        const double mean = steps > 0 ? travelled / steps : 0;
        state.counters["train_speed"] = mean;
        if (mean < 1) state.SkipWithError("the finger did not move the train");
    }

    double travelled = 0;
    int steps = 0;
};

void BM_HomeFrameWhileDragging(benchmark::State& state) {
    DraggedHome home;
    if (!home.ready) {
        state.SkipWithError("the home screen did not come up with the content");
        return;
    }
    for (auto _ : state) home.step();
    home.report(state);
}
BENCHMARK(BM_HomeFrameWhileDragging)->Unit(benchmark::kMicrosecond);

void BM_HomeFrameWhileDraggingAndDrawing(benchmark::State& state) {
    DraggedHome home;
    if (!home.ready) {
        state.SkipWithError("the home screen did not come up with the content");
        return;
    }
    runDrawnFrames(state, home.host->world(), [&] { home.step(); });
    home.report(state);
}
BENCHMARK(BM_HomeFrameWhileDraggingAndDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

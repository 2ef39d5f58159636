// One frame of the spinner scene "SpinnerScene" (the real app and content, simulated clock) while
// the wheel spins: the automatic spin, the needle copying the handle, the finger-turn check, the
// physics steps of the needle's trigger over the segments with their ticks, the items' idle
// animations and the layout of both canvases.
//   BM_SpinnerFrameWhileSpinning            the frame's logic
//   BM_SpinnerFrameWhileSpinningAndDrawing  the same frame drawn by the renderer onto a software
//                                           target (the wheel, six figures, needle and handle)
// The needle is never armed, so a spin that ends does not pick: the next one starts at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/app_host.h"
#include "bench_app_host.h"
#include "bench_drawn_frames.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "games/controller.h"
#include "games/needle.h"
#include "games/spinner.h"
#include "shell/category.h"
#include "shell/level_screen_event.h"

namespace {

struct SpinningWheel {
    std::unique_ptr<app::AppHost> host;
    bool ready = false;
    long spins = 0;

    SpinningWheel() {
        if (!startAppWithTrain(host, static_cast<int>(Category::CategoryType::none))) return;
        // Open the "Fruits" wagon as a wagon tap does.
        SubCategory::subcategorytype = SubCategory::SubCategoryType::Fruits;
        LevelScreenEvent::loadObject = "Fruits";
        LevelScreenEvent::instance->CloseCanvasAndCam(false);
        engine::world().scenes().loadSceneAsync("SpinnerScene", engine::LoadMode::Additive);
        for (int i = 0; i < 10 && !engine::world().scenes().getSceneByName("SpinnerScene"); ++i)
            host->step();
        engine::Scene* scene = engine::world().scenes().getSceneByName("SpinnerScene");
        if (!scene) return;
        engine::world().scenes().setActiveScene(scene);
        for (int i = 0; i < 60 * 3; ++i) host->step();  // the intro: six items, one turn
        if (!Spinner::instance || !Needle::instance || !Controller::instance) return;
        ready = true;
        step();
    }

    void step() {
        Spinner* spinner = Spinner::instance.get();
        if (!spinner->isStartSpin) {
            Needle::instance->isOneTime = false;
            spinner->ResetAndStartSpinner();
            ++spins;
        }
        host->step();
    }
};

void BM_SpinnerFrameWhileSpinning(benchmark::State& state) {
    SpinningWheel wheel;
    if (!wheel.ready) {
        state.SkipWithError("the spinner scene did not come up with the content");
        return;
    }
    for (auto _ : state) wheel.step();
    state.counters["spins"] = static_cast<double>(wheel.spins);
}
BENCHMARK(BM_SpinnerFrameWhileSpinning)->Unit(benchmark::kMicrosecond);

void BM_SpinnerFrameWhileSpinningAndDrawing(benchmark::State& state) {
    SpinningWheel wheel;
    if (!wheel.ready) {
        state.SkipWithError("the spinner scene did not come up with the content");
        return;
    }
    runDrawnFrames(state, wheel.host->world(), [&] { wheel.step(); });
}
BENCHMARK(BM_SpinnerFrameWhileSpinningAndDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

// What a drawn frame costs at its heaviest moments, in time and in peak memory: a word lesson drawn
// at the moment its input opens by a renderer that has drawn nothing yet (every picture decoded,
// every text rastered, every picture scaled for the first time), and the frames of the screen
// transition, whose circles grow far past the screen's edges. Peak memory is the process's peak
// resident size during the draws above what it held before them (Linux: VmHWM, reset through
// /proc/self/clear_refs), reported as peak_MiB.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/app_host.h"
#include "bench_app_host.h"
#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_painter.h"
#include "engine/render/renderer.h"
#include "shell/transition_effect.h"

namespace {

// Resident kilobytes of this process: now (VmRSS) or at its peak since the last reset (VmHWM).
long residentKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return 0;
}
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A software target of the screen's size.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Target() {
        surface = SDL_CreateRGBSurfaceWithFormat(
            0, engine::Screen::width(), engine::Screen::height(), 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

// The words train's "Apple" lesson, opened over the home screen and waited for until its input
// opens.
bool openAppleLesson(std::unique_ptr<app::AppHost>& host) {
    TrainScroll* words = startAppWithTrain(host, 3);
    if (!words || !openLesson(*host, words, "APPLE", "PlayScreen")) return false;
    for (int i = 0; i < 60 * 10 && benchInputOpen(); ++i) host->step();
    for (int i = 0; i < 60 * 10 && !benchInputOpen(); ++i) host->step();
    return benchInputOpen();
}

void BM_LessonDrawnAsItsInputOpens(benchmark::State& state) {
    std::unique_ptr<app::AppHost> host;
    Target target;
    if (!openAppleLesson(host) || !target.renderer) {
        state.SkipWithError("the word lesson did not come up with the content");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        long before = residentKb("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        {
            auto renderer =
                engine::makeSdlRenderer(target.renderer, target.surface);  // nothing decoded yet
            renderer->drawFrame(engine::world());
        }
        state.PauseTiming();
        peak = std::max(peak, residentKb("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = double(peak) / 1024;
}
BENCHMARK(BM_LessonDrawnAsItsInputOpens)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TransitionFrameDrawn(benchmark::State& state) {
    std::unique_ptr<app::AppHost> host;
    Target target;
    if (!startAppWithTrain(host, 3) || !target.renderer || !TransitionEffect::instance) {
        state.SkipWithError("the home screen did not come up with the content");
        return;
    }
    auto owned = engine::makeSdlRenderer(target.renderer, target.surface);
    engine::render::Renderer& renderer = *owned;
    renderer.drawFrame(engine::world());
    TransitionEffect& fx = *TransitionEffect::instance;
    // Frames of covering and uncovering the screen, one after the other, a frame an iteration.
    const int frames = int(fx.transitionTime * 60);
    int frame = 0;
    long before = residentKb("VmRSS:");
    resetPeak();
    for (auto _ : state) {
        if (frame % frames == 0) {
            if ((frame / frames) % 2 == 0)
                fx.PlayEffectsTransition();
            else
                fx.PlayEffectsTransitionReverse();
        }
        ++frame;
        host->step();
        renderer.drawFrame(engine::world());
    }
    state.counters["peak_MiB"] = double(residentKb("VmHWM:") - before) / 1024;
}
BENCHMARK(BM_TransitionFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

namespace {

// The home screen left alone, as the window draws it: a frame an iteration, drawn only when it
// would differ from the last one drawn. drawn_share is the share of frames that were drawn,
// whole_share the share drawn in full, area_share the share of the target's pixels drawn a frame.
void BM_HomeIdleFrameDrawnWhenChanged(benchmark::State& state) {
    std::unique_ptr<app::AppHost> host;
    Target target;
    if (!startAppWithTrain(host, 3) || !target.renderer) {
        state.SkipWithError("the home screen did not come up with the content");
        return;
    }
    auto owned = engine::makeSdlRenderer(target.renderer, target.surface);
    engine::render::Renderer& renderer = *owned;
    renderer.drawFrame(engine::world());
    long frames = 0, drawn = 0, wholeFrames = 0;
    double area = 0;  // of the target, drawn in all
    const double screen = double(engine::Screen::width()) * engine::Screen::height();
    for (auto _ : state) {
        host->step();
        if (renderer.drawFrameIfChanged(engine::world())) {
            ++drawn;
            double a = 0;
            for (const auto& r : renderer.lastRegion()) a += double(r.w) * r.h;
            area += renderer.lastRegion().empty() ? 1 : a / screen;
            wholeFrames += renderer.lastRegion().empty();
        }
        ++frames;
    }
    state.counters["whole_share"] = frames ? double(wholeFrames) / double(frames) : 0;
    state.counters["drawn_share"] = frames ? double(drawn) / double(frames) : 0;
    state.counters["area_share"] = frames ? area / double(frames) : 0;
}
BENCHMARK(BM_HomeIdleFrameDrawnWhenChanged)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

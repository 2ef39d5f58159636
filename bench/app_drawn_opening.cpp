// What a drawn frame costs at its heaviest moments, in time and in peak memory: a word lesson
// opened as a child opens it (a tap on its wagon, the screen covered, the lesson loaded under the
// cover and uncovered), and the frames of the screen transition, whose circles grow far past the
// screen's edges. Peak memory is the process's peak resident size during the draws above what it
// held before them (Linux: VmHWM, reset through /proc/self/clear_refs), reported as peak_MiB.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_host.h"
#include "app/script_runner.h"
#include "bench_app_host.h"
#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_images.h"
#include "engine/platform/sdl_painter.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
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

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The home screen with the words train in, drawn for half a second by `renderer` (when given) as
// the window draws it; then a finger taps the "Apple" wagon and the frames run until the lesson's
// input opens, each drawn by `renderer`. `beforeTap()` is called just before the tap and
// `frameDrawn(ms)` after each drawn frame of the opening. False when the app did not get there.
template <class BeforeTap, class FrameDrawn>
bool openAppleByItsWagon(std::unique_ptr<app::AppHost>& host, engine::render::Renderer* renderer,
                         BeforeTap beforeTap, FrameDrawn frameDrawn) {
    if (!startAppWithTrain(host, 3)) return false;
    for (int i = 0; i < 30; ++i) {
        host->step();
        if (renderer) renderer->drawFrameIfChanged(engine::world());
    }
    engine::Object* wagon = app::matchOne(*app::parseSelector("text=Apple"), engine::world());
    if (!wagon) return false;
    const engine::Vec2 at = engine::ui::screenRect(*wagon).center();
    beforeTap();
    engine::eventSystem().pointerDown(0, at);
    host->step();
    engine::eventSystem().pointerUp(0, at);
    bool closed = false;
    for (int i = 0; i < 60 * 10; ++i) {
        host->step();
        const bool open = benchInputOpen();
        if (renderer) {
            auto t0 = std::chrono::steady_clock::now();
            renderer->drawFrameIfChanged(engine::world());
            frameDrawn(msSince(t0));
        }
        closed = closed || !open;
        if (closed && open) {
            auto* lesson = engine::world().scenes().activeScene();
            return lesson && lesson->name() == "PlayScreen";
        }
    }
    return false;
}

// The lesson opened by a tap on its wagon, every frame drawn by one renderer as in the window
// (the pictures of a new scene decoded ahead, as there), from the home screen on. The time is that
// of the frame drawn as the lesson's input opens; slowest_ms is the slowest frame from the tap to
// then, the transition's included; peak_MiB is counted from the tap.
void BM_LessonOpenedByItsWagon(benchmark::State& state) {
    engine::setDecodeAhead(true);
    double slowest = 0;
    long peak = 0;
    for (auto _ : state) {
        Target target;
        std::unique_ptr<app::AppHost> host;
        if (!target.renderer) {
            state.SkipWithError("no software renderer");
            return;
        }
        auto renderer = engine::makeSdlRenderer(target.renderer);
        long before = 0;
        double last = 0;
        auto tapped = [&] {
            before = residentKb("VmRSS:");
            resetPeak();
        };
        bool ok = openAppleByItsWagon(host, renderer.get(), tapped, [&](double ms) {
            slowest = std::max(slowest, ms);
            last = ms;
        });
        if (!ok) {
            state.SkipWithError("the word lesson did not come up with the content");
            return;
        }
        peak = std::max(peak, residentKb("VmHWM:") - before);
        state.SetIterationTime(last / 1000);
        renderer.reset();
        host.reset();
    }
    engine::setDecodeAhead(false);
    state.counters["slowest_ms"] = slowest;
    state.counters["peak_MiB"] = double(peak) / 1024;
}
BENCHMARK(BM_LessonOpenedByItsWagon)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The same lesson, opened the same way, drawn at the moment its input opens by a renderer that has
// drawn nothing yet (every picture it shows decoded, every text rastered, every picture scaled for
// the first time): what a headless run's first screenshot of it costs.
void BM_LessonDrawnColdAsItsInputOpens(benchmark::State& state) {
    std::unique_ptr<app::AppHost> host;
    Target target;
    if (!target.renderer || !openAppleByItsWagon(
                                host, nullptr, [] {}, [](double) {})) {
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
BENCHMARK(BM_LessonDrawnColdAsItsInputOpens)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TransitionFrameDrawn(benchmark::State& state) {
    std::unique_ptr<app::AppHost> host;
    Target target;
    if (!startAppWithTrain(host, 3) || !target.renderer || !TransitionEffect::instance) {
        state.SkipWithError("the home screen did not come up with the content");
        return;
    }
    auto owned = engine::makeSdlRenderer(target.renderer, target.surface);
    engine::render::Renderer& renderer = *owned;
    // The home screen settled first: its scaled copies are made in its second frame.
    for (int i = 0; i < 3; ++i) {
        host->step();
        renderer.drawFrame(engine::world());
    }
    TransitionEffect& fx = *TransitionEffect::instance;
    // Frames of covering and uncovering the screen, one after the other, a frame an iteration.
    const int frames = int(fx.transitionTime * 60);
    int frame = 0;
    double slowest = 0;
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
        const auto t0 = std::chrono::steady_clock::now();
        renderer.drawFrame(engine::world());
        slowest = std::max(slowest, msSince(t0));
    }
    state.counters["peak_MiB"] = double(residentKb("VmHWM:") - before) / 1024;
    state.counters["slowest_ms"] = slowest;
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

// The raycast of a tap over a canvas of 500 UI objects.
#include <benchmark/benchmark.h>

#include "bench_world.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

void BM_RaycastOver500UiObjects(benchmark::State& state) {
    setLogQuiet(true);
    Screen::set(1920, 1080, 160);
    World world;
    startEmptyScene(world);
    Object* canvas = Object::create("Canvas");
    canvas->rect();
    canvas->addComponent<Canvas>();
    canvas->addComponent<GraphicRaycaster>();
    for (int i = 0; i < 500; ++i) {
        Object* o = Object::create("Tile", canvas);
        RectData& r = o->rect();
        r.anchorMin = r.anchorMax = {0, 0};
        r.sizeDelta = {80, 80};
        // Tiles are 80 wide but 75 apart, and 80 high but 50 apart, so neighbours overlap and one
        // point can hit several. For i = 26 the position is (115, 90).
        r.anchoredPosition = {40.0f + float(i % 25) * 75, 40.0f + float(i / 25) * 50};
        o->addComponent<Image>();
    }
    // One frame runs before the first raycast, so the canvas and tiles are live when they are
    // queried.
    world.step(1.0 / 60);
    auto& events = eventSystem();
    float x = 0;
    for (auto _ : state) {
        // The point moves 37 pixels per iteration along y 540, reaching 1924 before it returns to
        // 0, so the hits vary instead of repeating one spot.
        x = x > 1900 ? 0 : x + 37;
        benchmark::DoNotOptimize(events.raycast({x, 540}));
    }
}
BENCHMARK(BM_RaycastOver500UiObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

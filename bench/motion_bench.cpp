// Tweens: the per-frame cost of many running at once.
#include <benchmark/benchmark.h>

#include "bench_world.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/motion/tween.h"

using namespace engine;

namespace {

// 1,000 tweens (position, scale and rotation mixed) running on 1,000 objects, one frame.
void BM_ThousandRunningTweens(benchmark::State& state) {
    setLogQuiet(true);
    World world;
    startEmptyScene(world);
    for (int i = 0; i < 1000; ++i) {
        Object* o = Object::create("T" + std::to_string(i));
        // The remainder splits the objects into 334 moves, 333 scales and 333 rotations, one tween
        // per object.
        switch (i % 3) {
            case 0:
                // Endless loops matter here: each tween lasts one second, about 60 steps, and the
                // timed loop may run far longer, so finite tweens would leave it measuring idle
                // frames.
                tween::move(o, {100, 50, 0}, 1).setLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                tween::scale(o, Vec3{2, 2, 1}, 1)
                    .ease(Ease::InOutSine)
                    .setLoops(-1, LoopType::Yoyo);
                break;
            default:
                tween::rotate(o, {0, 0, 720}, 1, RotateMode::Beyond360).setLoops(-1);
                break;
        }
    }
    for (auto _ : state) world.step(1.0 / 60);
    // Read after the timed loop, so the reported count shows whether the load was still running at
    // the end.
    state.counters["tweens"] = static_cast<double>(tween::activeCount());
}
BENCHMARK(BM_ThousandRunningTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

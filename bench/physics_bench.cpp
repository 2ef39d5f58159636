// Triggers: one physics step of 300 colliders with 50 overlapping pairs.
#include <benchmark/benchmark.h>

#include "bench_world.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

using namespace engine;

namespace {

void BM_PhysicsStep300Triggers50Pairs(benchmark::State& state) {
    setLogQuiet(true);
    World world;
    startEmptyScene(world);
    // 200 lonely colliders on a sparse grid, then 50 pairs placed on top of each other.
    for (int i = 0; i < 200; ++i) {
        Object* o = Object::create("Lone");
        // The integer division picks the row: i = 45 lands in column 5 of row 2, at (50, 20). The
        // whole grid spans x 0 to 190.
        o->setPosition({float(i % 20) * 10, float(i / 20) * 10, 0});
        o->addComponent<BoxCollider2D>()->isTrigger = true;
    }
    for (int i = 0; i < 50; ++i) {
        for (int k = 0; k < 2; ++k) {
            Object* o = Object::create("Pair");
            // Starting at x 500 keeps the pairs clear of the lone grid. For i = 12 the two objects
            // sit at 520 and 520.3, both at y 10, so they overlap each other and not the next
            // pair.
            o->setPosition({500 + float(i % 10) * 10 + k * 0.3f, float(i / 10) * 10, 0});
            if (k == 0)
                o->addComponent<BoxCollider2D>()->isTrigger = true;
            else
                o->addComponent<CircleCollider2D>()->isTrigger = true;
        }
    }
    // The world is stepped once to bring the scene up; the loop then steps physics alone, leaving
    // the rest of the frame out.
    world.step(0.02);
    auto& physics = physics::world2d();
    for (auto _ : state) physics.step();
    state.counters["pairs"] = static_cast<double>(physics.touchingPairs());
}
BENCHMARK(BM_PhysicsStep300Triggers50Pairs)->Unit(benchmark::kMicrosecond);

}  // namespace

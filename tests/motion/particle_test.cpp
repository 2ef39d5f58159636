// Particles and wind: emission, bursts, lifetimes, simulation speed, stop and clear, seeds,
// external forces.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/motion/particle_system.h"
#include "motion_fixture.h"

using namespace engine;
using motiontest::MotionTest;

namespace {

// Runs particle systems and a wind zone on the stepped clock and checks counts, velocities and
// playing state. `system` returns a plain emitter on an inactive object; a test changes its
// settings and then activates the object, which starts play. From there each frame ages, moves and
// emits particles, so the expected counts follow from rate, bursts and lifetime.
struct ParticleTest : MotionTest {
    // The object stays inactive so that settings are in place before the system wakes and plays.
    // The defaults keep arithmetic simple: 10 particles a second that live for 1 s and don't move.
    ParticleSystem* system(const char* name = "Smoke") {
        Object* o = Object::create(name);
        o->setActive(false);
        auto* p = o->addComponent<ParticleSystem>();
        p->startLifetime = 1;
        p->startSpeed = 0;
        p->rateOverTime = 10;
        p->shape = EmitterShape::Point;
        return p;
    }
};

TEST_F(ParticleTest, RateBurstsLifetimeAndANonLoopingEnd) {
    ParticleSystem* p = system();
    p->looping = false;
    p->duration = 2;
    // Each burst gives time, count, cycles and interval. The second one emits 3 particles at 1 s
    // and 3 more at 1.5 s.
    p->bursts = {{0, 5, 1, 0.01f}, {1, 3, 2, 0.5f}};
    p->object().setActive(true);  // plays on awake
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 5) << "the burst at time 0 comes out at once";
    // Times between frames' boundaries, so that no count hangs on the rounding of a sum of frames.
    runUntil(0.52);
    // Five from the rate of 10 a second, plus the five of the first burst.
    EXPECT_EQ(p->particleCount(), 5 + 5);
    runUntil(1.02);
    // With a lifetime of 1 s, the rate alone holds 10 particles alive.
    EXPECT_EQ(p->particleCount(), 10 + 3) << "the first five died at 1 s; the burst at 1 s came";
    runUntil(1.52);
    EXPECT_EQ(p->particleCount(), 10 + 3 + 3)
        << "rate (those from before 0.52 s died), two burst cycles";
    runUntil(2.02);
    EXPECT_FALSE(p->isEmitting()) << "its duration is over";
    EXPECT_TRUE(p->isPlaying()) << "while particles live";
    // The last particles come out by 2 s and live for 1 s, so none is left after 3 s.
    runUntil(3.1);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying()) << "a non-looping system stops when its last particle dies";
}

TEST_F(ParticleTest, SimulationSpeedGravityStopClearAndTheSeed) {
    ParticleSystem* a = system("A");
    ParticleSystem* b = system("B");
    for (auto* p : {a, b}) {
        p->startSpeed = FloatRange(1, 3);
        p->startLifetime = 10;
        p->gravity = {0, -2};
        p->shape = EmitterShape::Cone;
        p->object().setActive(true);
    }
    b->simulationSpeed = 2;
    runUntil(1);
    EXPECT_EQ(a->particleCount(), 10);
    EXPECT_EQ(b->particleCount(), 20) << "twice the simulation speed, twice the particles";
    const Particle& first = a->particles()[0];
    // Start speeds lie between 1 and 3, so an upward velocity can't exceed 3 even before gravity.
    EXPECT_LT(first.velocity.y, 3.0f) << "gravity pulls it down";
    // Same seed, same particles.
    ParticleSystem* c = system("C");
    c->startSpeed = FloatRange(1, 3);
    c->startLifetime = 10;
    c->gravity = {0, -2};
    c->shape = EmitterShape::Cone;
    c->object().setActive(true);
    runUntil(2);
    // Guards the index used below.
    ASSERT_GE(c->particleCount(), 10);
    // `c` started a second after `a`, so their particles differ in age. Only values that age
    // doesn't change, such as sideways velocity, can be compared.
    EXPECT_EQ(c->particles()[3].velocity.x, a->particles()[3].velocity.x)
        << "gravity acts on y only";
    EXPECT_EQ(c->particles()[3].lifetime, a->particles()[3].lifetime);
    a->stop();
    // Lifetimes are 10 s, so no particle dies of age before 2.5 s and the count has to stay the
    // same.
    int alive = a->particleCount();
    runUntil(2.5);
    EXPECT_EQ(a->particleCount(), alive) << "stop ends emission; the particles live on";
    EXPECT_FALSE(a->isEmitting());
    a->clear();
    EXPECT_EQ(a->particleCount(), 0);
    EXPECT_FALSE(a->isPlaying());
    // With true, stopping removes the living particles as well.
    b->stop(true);
    EXPECT_EQ(b->particleCount(), 0);
    a->play();
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(ParticleTest, WindPushesOnlySystemsWithExternalForces) {
    Object* w = Object::create("Wind");
    auto* zone = w->addComponent<WindZone>();
    zone->windMain = 4;
    ParticleSystem* blown = system("Blown");
    ParticleSystem* still = system("Still");
    for (auto* p : {blown, still}) {
        // With the rate at 0, `emit(1)` gives each system exactly one particle, and index 0 is
        // known to be it.
        p->rateOverTime = 0;
        p->startLifetime = 10;
        p->object().setActive(true);
        p->emit(1);
    }
    blown->externalForces = true;
    blown->externalForcesMultiplier = 0.5f;
    runUntil(1);
    EXPECT_NEAR(blown->particles()[0].velocity.x, 2, 0.05)
        << "4 x 0.5 for one second, along the zone's x";
    EXPECT_EQ(still->particles()[0].velocity.x, 0);
    // Turned by its object, the directional wind blows the other way; a negative strength too.
    w->setLocalEuler({0, 0, 180});
    // The half turn and the negative strength cancel out, so the push is along positive x again
    // and adds 2 to the 2 already gained.
    zone->windMain = -4;
    runUntil(2);
    EXPECT_NEAR(blown->particles()[0].velocity.x, 4, 0.1);
    // A spherical zone pushes away from its centre and not beyond its radius.
    zone->mode = WindMode::Spherical;
    zone->radius = 5;
    zone->windMain = 10;
    w->setPosition({3, 0, 0});
    // The point lies 2 units left of the centre at x 3, so away from the centre means negative x.
    // The point at x 20 is 17 units away, beyond the radius of 5.
    Vec2 near = zone->forceAt({1, 0}, 0, 0);
    EXPECT_LT(near.x, 0);
    EXPECT_EQ(zone->forceAt({20, 0}, 0, 0), Vec2{});
}

}  // namespace

// Particles: ParticleSystem emits and moves small pictures; WindZone pushes the particles of
// systems whose external forces are on.
//
// A system plays for `duration` seconds (again and again when `looping`): it emits
// `rateOverTime` particles a second while its emission is on, plus the `bursts` at their times
// within each loop, never more than `maxParticles` alive. Each particle starts at the emitter's
// shape (a point; a circle of `radius`; a cone: the point, spread `angle` degrees around
// `direction`; a box of `boxSize`) with a lifetime, speed, size, rotation and colour drawn from
// their ranges (a number, or [min, max]; colours from between two colours), then moves under
// `gravity` (units per second squared) and, with `externalForces`, the wind zones times
// `externalForcesMultiplier`. Over its life its size follows `sizeOverLifetime` (a curve on
// 0..1; empty: 1) and its colour is multiplied by a blend of `colorOverLifetime` [start, end].
// Time: scaled frame time x `simulationSpeed`, in the motion phase (after everything that moves
// objects). In local space the particles move with the system's object; in world space they stay
// where they were emitted. Random draws come from `randomSeed`: the same seed gives the same
// particles on every play and every run.
// play() starts the system (and those below it) from the beginning unless it is playing; stop()
// stops emitting and lets the living particles finish (stop(true) also clears them); a
// non-looping system stops by itself once its duration is over and its last particle has died.
// playOnAwake plays it each time it is enabled; disabling it clears it.
// The renderer reads particles() (positions in the simulation space: worldPosition() maps one to
// the world) and draws `material` (a plain disc without one) at `sortingOrder`; on a canvas it
// draws with the UI.
// Bindable: Play, Stop, Clear.
#pragma once

#include <vector>

#include "engine/assets/picture.h"
#include "engine/core/component.h"
#include "engine/core/schema.h"
#include "engine/motion/curve.h"
#include "engine/motion/motion_random.h"
#include "engine/motion/motion_service.h"

namespace engine {

class WindZone;

struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant range
    FloatRange(float a, float b) : min(a), max(b) {}
};
template <>
struct FieldCodec<FloatRange> {
    static void decode(const Json& j, FloatRange& out, LoadContext& ctx);
    static void copy(const FloatRange& s, FloatRange& d, const CloneMap&) { d = s; }
};

struct ColorRange {
    Color a = Color::white(), b = Color::white();
    ColorRange() = default;
    ColorRange(Color c) : a(c), b(c) {}  // NOLINT: a constant colour
    ColorRange(Color x, Color y) : a(x), b(y) {}
};
template <>
struct FieldCodec<ColorRange> {
    static void decode(const Json& j, ColorRange& out, LoadContext& ctx);
    static void copy(const ColorRange& s, ColorRange& d, const CloneMap&) { d = s; }
};

struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
    static void describe(Schema<ParticleBurst>& s) {
        s.field("time", &ParticleBurst::time)
            .field("count", &ParticleBurst::count)
            .field("cycles", &ParticleBurst::cycles)
            .field("interval", &ParticleBurst::interval);
    }
};

enum class EmitterShape { Point, Circle, Cone, Box };
enum class SimulationSpace { Local, World };
template <>
struct FieldCodec<EmitterShape, void> {
    static void decode(const Json& j, EmitterShape& out, LoadContext& ctx);
    static void copy(const EmitterShape& s, EmitterShape& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<SimulationSpace, void> {
    static void decode(const Json& j, SimulationSpace& out, LoadContext& ctx);
    static void copy(const SimulationSpace& s, SimulationSpace& d, const CloneMap&) { d = s; }
};

struct Particle {
    Vec2 position;  // in the simulation space
    Vec2 velocity;
    float startSize = 1;
    float size = 1;  // now, after sizeOverLifetime
    float rotation = 0;
    float rotationSpeed = 0;
    Color startColor;
    Color color;  // now, after colorOverLifetime
    float age = 0;
    float lifetime = 1;
    unsigned seed = 0;
};

class ParticleSystem : public Component, public motion::Player {
    ENGINE_COMPONENT(ParticleSystem)
  public:
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    FloatRange startRotation{0};
    FloatRange rotationSpeed{0};
    ColorRange startColor;
    ColorRange colorOverLifetime;
    AnimationCurve sizeOverLifetime;
    Vec2 gravity;
    float simulationSpeed = 1;
    int maxParticles = 1000;
    bool emissionEnabled = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    EmitterShape shape = EmitterShape::Cone;
    float radius = 0;
    float angle = 25;
    float direction = 90;  // degrees, 0 = +x, 90 = up
    Vec2 boxSize{1, 1};
    SimulationSpace space = SimulationSpace::Local;
    bool externalForces = false;
    float externalForcesMultiplier = 1;
    Picture material;
    int sortingOrder = 0;
    unsigned randomSeed = 1;

    void Play() { play(); }
    void Stop() { stop(); }
    void Clear() { clear(); }

    void play(bool withChildren = true);
    void stop(bool clearParticles = false, bool withChildren = true);
    void clear(bool withChildren = true);
    void pause(bool withChildren = true);
    // Emits n particles now (while stopped too).
    void emit(int n);
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    bool isAlive() const { return isEmitting() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    Vec2 worldPosition(const Particle& p) const;
    void setMaterial(Picture p) { material = std::move(p); }
    float systemTime() const { return time_; }

    // Advances the system by `seconds` of its own time (before simulationSpeed) now.
    void simulate(float seconds);

    void onEnable() override;
    void onDisable() override;
    void motionStep(const motion::StepTimes& t) override;

    static void describe(Schema<ParticleSystem>& s);

  private:
    enum class State { Stopped, Playing, Paused };
    void step(float dt);
    void spawn();
    Vec2 windAt(const std::vector<WindZone*>& winds, double t, Vec2 worldPos, unsigned seed) const;

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    std::vector<Particle> particles_;
    motion::Rng rng_;
    unsigned nextSeed_ = 0;
};

// A wind that blows on the particles of systems with external forces on. Directional: along the
// zone's x axis (turned by its object's rotation) with strength `windMain` everywhere. Spherical:
// away from the zone's position, strongest at the centre and nothing beyond `radius`. Both pulse
// by `windPulseMagnitude` (a fraction of the strength) `windPulseFrequency` times a second and add
// a `windTurbulence`-strong unsteady push. Units: acceleration (units per second squared).
enum class WindMode { Directional, Spherical };
template <>
struct FieldCodec<WindMode, void> {
    static void decode(const Json& j, WindMode& out, LoadContext& ctx);
    static void copy(const WindMode& s, WindMode& d, const CloneMap&) { d = s; }
};

class WindZone : public Component {
    ENGINE_COMPONENT(WindZone)
  public:
    WindMode mode = WindMode::Directional;
    float radius = 20;
    float windMain = 1;
    float windTurbulence = 0;
    float windPulseMagnitude = 0;
    float windPulseFrequency = 0;

    // The push on a particle at a world position at world time `t` (seed varies the turbulence).
    Vec2 forceAt(Vec2 worldPos, double t, unsigned seed) const;

    void onEnable() override;
    void onDisable() override;

    static void describe(Schema<WindZone>& s) {
        s.field("mode", &WindZone::mode)
            .field("radius", &WindZone::radius)
            .field("windMain", &WindZone::windMain)
            .field("windTurbulence", &WindZone::windTurbulence)
            .field("windPulseMagnitude", &WindZone::windPulseMagnitude)
            .field("windPulseFrequency", &WindZone::windPulseFrequency);
    }
};

}  // namespace engine

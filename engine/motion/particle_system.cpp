/*
 * Emits, moves and retires particles, and computes the wind that pushes them. The motion service
 * calls motionStep(), which scales the time and hands it to step(); that emits first, then ages
 * and moves the particles, and finally decides whether the system has ended. Rate, bursts and
 * direct calls go through emit() to spawn(), where the particle limit is kept. A stopped system
 * holds no particles, so play() can start from a clean state without clearing them. Wind zones
 * register with the same service, and step() reads their list from there.
 */
#include "engine/motion/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/motion/clip.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

constexpr std::pair<EmitterShape, const char*> kShapes[] = {{EmitterShape::Point, "point"},
                                                            {EmitterShape::Circle, "circle"},
                                                            {EmitterShape::Cone, "cone"},
                                                            {EmitterShape::Box, "box"}};
constexpr std::pair<SimulationSpace, const char*> kSpaces[] = {{SimulationSpace::Local, "local"},
                                                               {SimulationSpace::World, "world"}};
constexpr std::pair<WindMode, const char*> kWinds[] = {{WindMode::Directional, "directional"},
                                                       {WindMode::Spherical, "spherical"}};

// Turns v counterclockwise with y up: {1, 0} by 90 degrees gives {0, 1}.
Vec2 rotate(Vec2 v, float degrees) {
    float r = degrees * kPi / 180;
    float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Smooth unsteady noise in [-1, 1] from a seed and a time, the same on every machine.
float wobble(unsigned seed, double t, float phase) {
    // The seed shifts the phase of both waves, so particles with different seeds sway out of step.
    // The weights 0.6 and 0.4 add up to 1, which keeps the result within its range.
    double s = static_cast<double>(seed % 9973u) * 0.6180339887;
    return static_cast<float>(std::sin(t * 2.3 + s * 6.2831853 + phase) * 0.6 +
                              std::sin(t * 5.1 + s * 3.1 + phase * 2) * 0.4);
}
}  // namespace

void FieldCodec<FloatRange>::decode(const Json& j, FloatRange& out, LoadContext& ctx) {
    if (j.is_number()) {
        out = FloatRange(j.get<float>());
        return;
    }
    float f[2];
    // A failed read leaves out as it was. The two numbers may come in either order, since
    // Rng::range accepts both.
    if (decodeFloats(j, f, 2, ctx, "a number or [min, max]")) out = FloatRange(f[0], f[1]);
}

void FieldCodec<ColorRange>::decode(const Json& j, ColorRange& out, LoadContext& ctx) {
    // Two entries of which the first is not a number are a pair of colours. An array that starts
    // with a number falls through and is read as one colour.
    if (j.is_array() && j.size() == 2 && !j[0].is_number()) {
        FieldCodec<Color>::decode(j[0], out.a, ctx);
        FieldCodec<Color>::decode(j[1], out.b, ctx);
        return;
    }
    Color c;
    FieldCodec<Color>::decode(j, c, ctx);
    out = ColorRange(c);
}

void FieldCodec<EmitterShape, void>::decode(const Json& j, EmitterShape& out, LoadContext& ctx) {
    motion::decodeNamed(j, out, ctx, kShapes);
}
void FieldCodec<SimulationSpace, void>::decode(const Json& j, SimulationSpace& out,
                                               LoadContext& ctx) {
    motion::decodeNamed(j, out, ctx, kSpaces);
}
void FieldCodec<WindMode, void>::decode(const Json& j, WindMode& out, LoadContext& ctx) {
    motion::decodeNamed(j, out, ctx, kWinds);
}

// The bound methods are the wrappers without arguments, so they use the defaults: they reach the
// child systems too, and Stop lets living particles finish.
void ParticleSystem::describe(Schema<ParticleSystem>& s) {
    s.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .field("startColor", &ParticleSystem::startColor)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("gravity", &ParticleSystem::gravity)
        .field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("radius", &ParticleSystem::radius)
        .field("angle", &ParticleSystem::angle)
        .field("direction", &ParticleSystem::direction)
        .field("boxSize", &ParticleSystem::boxSize)
        .field("space", &ParticleSystem::space)
        .field("externalForces", &ParticleSystem::externalForces)
        .field("externalForcesMultiplier", &ParticleSystem::externalForcesMultiplier)
        .field("material", &ParticleSystem::material)
        .field("sortingOrder", &ParticleSystem::sortingOrder)
        .field("randomSeed", &ParticleSystem::randomSeed)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear);
}

namespace {
// The callers' lambdas work on the system passed in, never on self, because fn may run for several
// systems.
template <class F>
void eachSystem(ParticleSystem& self, bool withChildren, F fn) {
    if (!withChildren) {
        fn(self);
        return;
    }
    for (ParticleSystem* p : self.object().getComponentsInChildren<ParticleSystem>(true)) fn(*p);
}
}  // namespace

// A paused system skips the reset below and resumes with its time and particles intact.
void ParticleSystem::play(bool withChildren) {
    eachSystem(*this, withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) return;
        if (p.state_ == State::Stopped) {
            p.time_ = 0;
            p.emitCarry_ = 0;
            p.rng_.reseed(p.randomSeed);
            p.nextSeed_ = 0;
            p.emitting_ = true;
            // Must be set before the bursts: emit() on a stopped system would turn emitting_ off
            // and the rate emission would never begin.
            p.state_ = State::Playing;
            // Bursts at time 0 come out at once.
            for (auto& b : p.bursts)
                for (int k = 0; k < std::max(1, b.cycles); ++k)
                    if (b.time + static_cast<float>(k) * b.interval <= 0) p.emit(b.count);
        }
        p.state_ = State::Playing;
    });
}

void ParticleSystem::stop(bool clearParticles, bool withChildren) {
    eachSystem(*this, withChildren, [clearParticles](ParticleSystem& p) {
        p.emitting_ = false;
        if (clearParticles) p.particles_.clear();
        // With particles left, the system stays Playing so that step() keeps ageing them until the
        // last one dies; a paused system stays paused.
        p.state_ = p.particles_.empty()        ? State::Stopped
                   : p.state_ == State::Paused ? State::Paused
                                               : State::Playing;
        if (clearParticles) p.state_ = State::Stopped;
    });
}

void ParticleSystem::clear(bool withChildren) {
    eachSystem(*this, withChildren, [](ParticleSystem& p) {
        p.particles_.clear();
        // A system that is still emitting plays on and refills. One that had only been finishing
        // its particles has nothing left to do.
        if (!p.emitting_) p.state_ = State::Stopped;
    });
}

void ParticleSystem::pause(bool withChildren) {
    eachSystem(*this, withChildren, [](ParticleSystem& p) {
        // step() ignores a paused system, so its clock, carry and particle ages stand still until
        // play().
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && emitting_ && emissionEnabled &&
           (looping || time_ < duration);
}

Vec2 ParticleSystem::worldPosition(const Particle& p) const {
    return space == SimulationSpace::World ? p.position : object().localToWorld().apply(p.position);
}

// Draws one particle from rng_. The order and number of draws are part of the result: adding or
// moving one changes the particles that follow for the same seed.
void ParticleSystem::spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    Vec2 offset;
    float dirDeg = direction;
    switch (shape) {
        case EmitterShape::Point:
            dirDeg = rng_.range(0, 360);
            break;
        case EmitterShape::Circle: {
            float a = rng_.range(0, 360);
            // The square root spreads particles evenly over the area: a draw of 0.25 gives half
            // the radius, and that inner circle is a quarter of the area.
            float r = radius * std::sqrt(rng_.value());
            offset = rotate({r, 0}, a);
            dirDeg = a;
            break;
        }
        case EmitterShape::Cone: {
            // The angle counts to each side: direction 90 with angle 25 gives 65 to 115 degrees. A
            // radius above 0 also spreads the start along a line across the direction, which for
            // 90 is the x axis.
            dirDeg = direction + rng_.range(-angle, angle);
            if (radius > 0) offset = rotate({rng_.range(-radius, radius), 0}, direction - 90);
            break;
        }
        case EmitterShape::Box:
            offset = {rng_.range(-boxSize.x / 2, boxSize.x / 2),
                      rng_.range(-boxSize.y / 2, boxSize.y / 2)};
            break;
    }
    Vec2 dir = rotate({1, 0}, dirDeg);
    float speed = rng_.range(startSpeed.min, startSpeed.max);
    // The lower bound keeps the division of age by lifetime in step() valid.
    p.lifetime = std::max(0.001f, rng_.range(startLifetime.min, startLifetime.max));
    p.startSize = p.size = rng_.range(startSize.min, startSize.max);
    p.rotation = rng_.range(startRotation.min, startRotation.max);
    p.rotationSpeed = rng_.range(rotationSpeed.min, rotationSpeed.max);
    // One draw blends all the channels, so the colour lies on the line between the two ends.
    p.startColor = p.color = Color::lerp(startColor.a, startColor.b, rng_.value());
    p.seed = nextSeed_++;
    if (space == SimulationSpace::World) {
        Affine m = object().localToWorld();
        p.position = m.apply(offset);
        // The direction is only turned by the object's rotation, so the rest of the transform
        // affects where the particle starts but not its speed.
        p.velocity = rotate(dir, object().rotation()) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::emit(int n) {
    // Room for the full limit is taken at once, so spawning up to it does not reallocate. A
    // negative limit counts as 0.
    if (particles_.capacity() < static_cast<size_t>(std::max(0, maxParticles)))
        particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    for (int i = 0; i < n; ++i) spawn();
    // A direct emit on a stopped system must set it Playing, or step() would not move the
    // particles. emitting_ stays off, so no rate emission or bursts join in and the system stops
    // when they have died.
    if (n > 0 && state_ == State::Stopped && !particles_.empty()) {
        state_ = State::Playing;
        emitting_ = false;
    }
}

Vec2 ParticleSystem::windAt(const std::vector<WindZone*>& winds, double t, Vec2 worldPos,
                            unsigned seed) const {
    Vec2 f;
    for (WindZone* w : winds) f += w->forceAt(worldPos, t, seed);
    return f;
}

// Advances by dt seconds with simulationSpeed already applied. Zero or negative time does nothing.
void ParticleSystem::step(float dt) {
    if (state_ != State::Playing || dt <= 0) return;
    float before = time_;
    time_ += dt;
    bool wasEmitting = emitting_ && emissionEnabled && (looping || before < duration);
    if (wasEmitting) {
        // A one-shot system emits only for the part of the step within its duration: with duration
        // 5, a step from 4.9 to 5.1 counts as 0.1 seconds.
        float live = looping ? dt : std::max(0.0f, std::min(time_, duration) - before);
        emitCarry_ += rateOverTime * live;
        // The fraction is carried over so that the rate holds at any frame length: at 10 a second,
        // a step of 0.25 makes 2.5, so 2 come out now and 0.5 is kept, and the next such step
        // emits 3.
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        if (n > 0) emit(n);
        // Bursts: their times within the loop that this step passed.
        float d = std::max(duration, 1e-4f);
        // Loop-local start and end of the step. With duration 5, a step from 4.9 to 5.1 gives l0 =
        // 4.9 and l1 = 0.1 with wrapped set, so bursts at 4.95 and at 0 fire and one at 2 does
        // not.
        float l0 = looping ? std::fmod(before, d) : before;
        float l1 = looping ? std::fmod(time_, d) : time_;
        bool wrapped = looping && std::floor(time_ / d) > std::floor(before / d);
        for (auto& b : bursts)
            for (int k = 0; k < std::max(1, b.cycles); ++k) {
                float bt = b.time + static_cast<float>(k) * b.interval;
                if (bt <= 0 && !wrapped) continue;  // time-0 bursts come at play and at each wrap
                // The start is excluded and the end included, so a burst exactly on the border of
                // two steps fires in the first one alone.
                bool hit = wrapped ? (bt > l0 || bt <= l1) : (bt > l0 && bt <= l1);
                if (hit) emit(b.count);
            }
    }
    Affine toLocal;
    bool local = space == SimulationSpace::Local;
    bool wind = externalForces && externalForcesMultiplier != 0;
    auto* service = motion::Service::find();
    static const std::vector<WindZone*> kNoWind;
    // Without a service the reference binds to the static empty list, which outlives the call.
    const std::vector<WindZone*>& winds = service ? service->winds() : kNoWind;
    wind = wind && !winds.empty();
    double now = gameTime().time();
    Affine m;
    // Zones work in world coordinates, so local particles need the way there and back. The
    // matrices are worked out once per step, and only when wind applies.
    if (wind && local) {
        m = object().localToWorld();
        toLocal = m.inverse();
    }
    // Survivors are packed to the front in their order. keep never passes i, so no unread particle
    // is overwritten.
    size_t keep = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        // Tested before the rest, so the dead are neither moved nor kept, and life below stays
        // under 1. Particles emitted earlier in this step are aged by the full dt as well.
        if (p.age >= p.lifetime) continue;
        Vec2 acc = gravity;
        if (wind) {
            Vec2 wp = local ? m.apply(p.position) : p.position;
            Vec2 f = windAt(winds, now, wp, p.seed) * externalForcesMultiplier;
            // A force is a direction, so it goes back to local space as a vector, without the
            // translation.
            acc += local ? toLocal.applyVector(f) : f;
        }
        // Velocity first, then position with the new velocity: from rest under gravity -10, a step
        // of 0.1 gives velocity -1 and a move of -0.1.
        p.velocity += acc * dt;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        float life = p.age / p.lifetime;
        // Size and colour are worked out afresh from their start values, so the curves do not
        // compound from step to step.
        p.size =
            p.startSize * (sizeOverLifetime.keys.empty() ? 1.0f : sizeOverLifetime.evaluate(life));
        Color k = Color::lerp(colorOverLifetime.a, colorOverLifetime.b, life);
        p.color = {p.startColor.r * k.r, p.startColor.g * k.g, p.startColor.b * k.b,
                   p.startColor.a * k.a};
        if (keep != i) particles_[keep] = p;
        ++keep;
    }
    particles_.resize(keep);
    // A looping system whose emissionEnabled is off stays Playing even when empty, so switching
    // emission back on continues it. After stop(), emitting_ is off and it ends here.
    if (!isEmitting() && particles_.empty() && (!looping || !emitting_)) state_ = State::Stopped;
}

void ParticleSystem::simulate(float seconds) {
    // A stopped system is started first, without its children. A paused one does not move, since
    // step() ignores it.
    if (state_ == State::Stopped) play(false);
    step(seconds * simulationSpeed);
}

void ParticleSystem::onEnable() {
    // get() makes the service if this is its first user. play(false) starts this system alone.
    motion::Service::get().add(motion::Stage::Particles, this);
    if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
    // find() is used so that a teardown does not create a service. The slot is only blanked, so a
    // system may be disabled during the particle stage.
    if (auto* s = motion::Service::find()) s->remove(motion::Stage::Particles, this);
    particles_.clear();
    emitting_ = false;
    state_ = State::Stopped;
}

void ParticleSystem::motionStep(const motion::StepTimes& t) {
    step(static_cast<float>(t.dt) * simulationSpeed);
}

// ---- Wind
// ----------------------------------------------------------------------------------------

Vec2 WindZone::forceAt(Vec2 worldPos, double t, unsigned seed) const {
    if (!isActiveAndEnabled()) return {};
    // A factor around 1: magnitude 0.5 at frequency 0.25 gives 1.5 at t = 1 and 0.5 at t = 3. A
    // magnitude above 1 turns the wind round for part of each cycle.
    float pulse = 1;
    if (windPulseMagnitude != 0 && windPulseFrequency != 0)
        pulse += windPulseMagnitude *
                 static_cast<float>(std::sin(t * windPulseFrequency * 2 * 3.14159265358979));
    Vec2 f;
    float falloff = 1;
    if (mode == WindMode::Directional) {
        f = rotate({1, 0}, object().rotation()) * (windMain * pulse);
    } else {
        Vec2 d = worldPos - object().position().xy();
        float dist = d.length();
        if (radius <= 0 || dist >= radius) return {};
        // Falls in a straight line from 1 at the centre to 0 at the edge: at distance 5 of radius
        // 20 it is 0.75.
        falloff = 1 - dist / radius;
        // At the very centre there is no direction to push in, and dividing by the distance would
        // fail, so only turbulence acts there.
        Vec2 dir = dist > 1e-6f ? d / dist : Vec2{0, 0};
        f = dir * (windMain * pulse * falloff);
    }
    if (windTurbulence != 0) {
        // The phase offset keeps x and y from swaying together. Turbulence fades with the falloff
        // but does not follow the pulse.
        f += Vec2{wobble(seed, t, 0), wobble(seed, t, 1.7f)} * (windTurbulence * falloff);
    }
    return f;
}

void WindZone::onEnable() {
    motion::Service::get().addWind(this);
}
void WindZone::onDisable() {
    if (auto* s = motion::Service::find()) s->removeWind(this);
}

ENGINE_REGISTER_COMPONENT(ParticleSystem);
ENGINE_REGISTER_COMPONENT(WindZone);

}  // namespace engine

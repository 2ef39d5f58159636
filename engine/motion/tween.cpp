/*
 * Animates values of objects and components over time, alone or nested in sequences. A factory
 * records the target and wanted value in a TweenData and puts it in the motion service's list; the
 * returned handle refers to it weakly and sets options on it. Service::runTweens() works out each
 * tween's age from the clock and passes it to advance(), which reads the start value on the first
 * step past the delay, finds the loop and progress, and writes the result. A sequence has no value
 * of its own: advance() and renderSequence() call each other to place its children. Kills and
 * completions only set flags, and the list is cleaned at the end of a pass, so callbacks may start
 * or kill tweens while it runs.
 */
#include "engine/motion/tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/motion/motion_service.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/ui/graphic.h"

namespace engine::tween {

using motion::Rng;
using motion::Service;

namespace {
constexpr double kEps = 1e-6;
}

enum class Prop : unsigned char {
    Position,
    PositionX,
    PositionY,
    LocalPosition,
    Anchor,
    AnchorX,
    AnchorY,
    Scale,
    Size,
    Rotation,
    Shake,
    Color,
    Alpha,
    Value,
    Sequence,
};

// The whole state of one tween or sequence. Options must be set before the first step where
// startup() uses them (isRelative, isFrom, rotateMode, the shake settings); the others are read at
// every step.
struct TweenData {
    struct Item {
        std::shared_ptr<TweenData> tween;  // null for a callback
        std::function<void()> callback;
        double at = 0;
    };

    Prop prop = Prop::Value;
    // Target: the object moved (or the owner of the component coloured) and its life token, and
    // the life token of the target itself (the component when the target is one). Kills and
    // queries know a target by its token, never by its address: a new object may be given the
    // address of a destroyed one, but never its token.
    Object* object = nullptr;
    std::weak_ptr<const void> objectLife;
    bool componentTarget = false;
    Color* colorField = nullptr;
    std::weak_ptr<const void> life;
    bool hasTarget = false;
    // A second life to watch beside the target's. When it ends the tween dies without completing,
    // but kills and queries by target do not look at it.
    std::weak_ptr<const void> link;
    bool hasLink = false;

    float given[4] = {};  // the value the tween was made with
    float a[4] = {};      // start
    float b[4] = {};      // end
    Ease ease = Ease::OutQuad;
    double duration = 0;
    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Shortest;
    bool isRelative = false, isFrom = false, snap = false, unscaled = false;

    // Shake.
    float strength = 0, randomness = 0;
    int vibrato = 0;
    bool fadeOut = true;
    std::vector<float> shakePoints;

    std::function<void()> onComplete, onUpdate;
    std::function<void(float)> onStep;

    double createdScaled = 0, createdUnscaled = 0;
    double lastE = -1;
    bool started = false;  // start value taken
    bool done = false;     // completed (top level)
    bool killed = false;
    bool inSequence = false;
    // Whether the last step stood at the end. It keeps onComplete to one run per arrival and lets
    // a sequence leave finished children alone.
    bool wasAtEnd = false;
    // True until a sequence moves this child and again after it is put back, so the rewind is done
    // once and not at every step.
    bool atStart = true;

    // Sequences.
    std::vector<Item> items;
    double length = 0;     // of one loop
    double lastStart = 0;  // where the item added last starts
    long long lastCycle = 0;
    // -1 lies before every item, so a callback at 0 counts as passed on the first step.
    double lastPos = -1;

    double span() const { return prop == Prop::Sequence ? length : duration; }
    // An endless child would give its sequence no end, so inside a sequence it plays once.
    int effectiveLoops() const { return inSequence && loops < 0 ? 1 : loops; }
    // Delay plus all loops: a delay of 0.5 with 3 loops of 2 seconds makes 6.5. The delay comes
    // once, not before each loop. A loop count of 0 counts as 1, and an endless tween as one loop.
    double total() const {
        int l = effectiveLoops();
        return delay + span() * (l < 0 ? 1 : std::max(l, 1));
    }
};

namespace {

// Gives exactly b at t = 1, which a + (b - a) * t may miss by rounding.
float preciseLerp(float a, float b, float t) {
    return a * (1 - t) + b * t;
}

void logError(const std::string& what) {
    logLine("tween: " + what);
}

// Runs a callback that may be empty. An exception derived from std::exception is logged here, so
// one failing callback does not stop the other tweens of the frame.
template <class F>
void call(const F& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        logError(std::string("error in a tween callback: ") + e.what());
    }
}

// Must be asked before the target is used: `object` and `colorField` are plain pointers, and only
// the tokens tell whether they still point at something.
bool targetsAlive(const TweenData& t) {
    if (t.hasTarget && t.life.expired()) return false;
    if (t.hasLink && t.link.expired()) return false;
    return true;
}

// Brings an angle into -180..180 by whole turns: 190 becomes -170, and -340 becomes 20. Both 180
// and -180 stay as they are.
float wrap180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// How many of the four floats a property uses. The default of 3 covers the full positions, scale,
// rotation and shake.
int width(Prop p) {
    switch (p) {
        case Prop::PositionX:
        case Prop::PositionY:
        case Prop::AnchorX:
        case Prop::AnchorY:
        case Prop::Alpha:
        case Prop::Value:
            return 1;
        case Prop::Anchor:
        case Prop::Size:
            return 2;
        case Prop::Color:
            return 4;
        default:
            return 3;
    }
}

void read(const TweenData& t, float* v) {
    Object* o = t.object;
    switch (t.prop) {
        case Prop::Position: {
            Vec3 p = o->position();
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
            break;
        }
        case Prop::PositionX:
            v[0] = o->position().x;
            break;
        case Prop::PositionY:
            v[0] = o->position().y;
            break;
        case Prop::LocalPosition: {
            Vec3 p = o->localPosition();
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
            break;
        }
        case Prop::Anchor: {
            Vec2 p = o->anchoredPosition();
            v[0] = p.x, v[1] = p.y;
            break;
        }
        case Prop::AnchorX:
            v[0] = o->anchoredPosition().x;
            break;
        case Prop::AnchorY:
            v[0] = o->anchoredPosition().y;
            break;
        case Prop::Scale: {
            Vec3 s = o->localScale();
            v[0] = s.x, v[1] = s.y, v[2] = s.z;
            break;
        }
        case Prop::Size: {
            Vec2 s = o->sizeDelta();
            v[0] = s.x, v[1] = s.y;
            break;
        }
        case Prop::Rotation:
        case Prop::Shake: {
            Vec3 e = o->localEuler();
            v[0] = e.x, v[1] = e.y, v[2] = e.z;
            break;
        }
        case Prop::Color: {
            Color c = *t.colorField;
            v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
            break;
        }
        case Prop::Alpha:
            v[0] = t.colorField->a;
            break;
        case Prop::Value:
        case Prop::Sequence:
            break;
    }
}

// The inverse of read(). The single-axis cases fetch the other axes at each write, so an X tween
// and a Y tween can run on one object without undoing each other.
void write(TweenData& t, const float* v) {
    Object* o = t.object;
    switch (t.prop) {
        case Prop::Position:
            o->setPosition({v[0], v[1], v[2]});
            break;
        case Prop::PositionX: {
            Vec3 p = o->position();
            o->setPosition({v[0], p.y, p.z});
            break;
        }
        case Prop::PositionY: {
            Vec3 p = o->position();
            o->setPosition({p.x, v[0], p.z});
            break;
        }
        case Prop::LocalPosition:
            o->setLocalPosition({v[0], v[1], v[2]});
            break;
        case Prop::Anchor:
            o->setAnchoredPosition({v[0], v[1]});
            break;
        case Prop::AnchorX:
            o->setAnchoredPosition({v[0], o->anchoredPosition().y});
            break;
        case Prop::AnchorY:
            o->setAnchoredPosition({o->anchoredPosition().x, v[0]});
            break;
        case Prop::Scale:
            o->setLocalScale({v[0], v[1], v[2]});
            break;
        case Prop::Size:
            o->setSizeDelta({v[0], v[1]});
            break;
        case Prop::Rotation:
        case Prop::Shake:
            o->setLocalEuler({v[0], v[1], v[2]});
            break;
        case Prop::Color:
            *t.colorField = {v[0], v[1], v[2], v[3]};
            break;
        case Prop::Alpha:
            t.colorField->a = v[0];
            break;
        case Prop::Value:
            if (t.onStep) {
                try {
                    t.onStep(v[0]);
                } catch (const std::exception& e) {
                    logError(std::string("error in a value tween's step: ") + e.what());
                }
            }
            break;
        case Prop::Sequence:
            break;
    }
}

// Makes a row of n + 1 offsets, with zero at both ends and alternating sides between, for
// applyValue() to run along. A vibrato of 10 over 0.5 seconds gives n = 5. With strength 10,
// fading on, randomness 90 and a draw of 0.8, point 1 is 10 * 0.8 * 0.8 = 6.4 to one side.
void buildShake(TweenData& t, Rng& rng) {
    // At least 2, so that one point lies between the two zero ends.
    int n = std::max(2, static_cast<int>(std::lround(t.vibrato * t.duration)));
    t.shakePoints.assign(static_cast<size_t>(n) + 1, 0.0f);
    float sign = rng.value() < 0.5f ? -1.0f : 1.0f;
    float spread = std::clamp(t.randomness, 0.0f, 180.0f) / 180.0f;
    for (int k = 1; k < n; ++k) {
        float fade = t.fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
        float vary = 1.0f - 0.5f * spread * rng.value();
        t.shakePoints[static_cast<size_t>(k)] = sign * t.strength * fade * vary;
        sign = -sign;
    }
}

// Fixes both ends of the tween at its first step past the delay, not when it was made, so it
// begins from wherever the target is by then.
void startup(TweenData& t) {
    t.started = true;
    int w = width(t.prop);
    // A value tween got its two ends in valueTween(), and a sequence has none. Relative and from
    // settings therefore do not change either.
    if (t.prop == Prop::Value || t.prop == Prop::Sequence) return;
    float cur[4] = {};
    read(t, cur);
    if (t.prop == Prop::Shake) {
        // Both ends are the resting angle, to which the offsets are added and which is restored at
        // the end.
        for (int i = 0; i < 3; ++i) t.a[i] = t.b[i] = cur[i];
        buildShake(t, Service::get().rng());
        return;
    }
    // With a current value of 5 and a given one of 3: plain goes 5 to 3, relative 5 to 8, from 3
    // to 5, and both together 8 to 5.
    for (int i = 0; i < w; ++i) {
        if (t.isFrom) {
            t.a[i] = t.isRelative ? cur[i] + t.given[i] : t.given[i];
            t.b[i] = cur[i];
        } else {
            t.a[i] = cur[i];
            t.b[i] = t.isRelative ? cur[i] + t.given[i] : t.given[i];
        }
    }
    if (t.prop == Prop::Rotation && t.rotateMode == RotateMode::Shortest) {
        // Moves the end by whole turns to the nearer side: from 350 to 10 is -340, wrapped to 20,
        // so the end becomes 370 and the object turns 20 degrees forwards.
        for (int i = 0; i < 3; ++i) t.b[i] = t.a[i] + wrap180(t.b[i] - t.a[i]);
    }
}

// Turns a loop number and the progress within it (0..1) into a value and writes it. The ease is
// applied after a yoyo loop is mirrored, so the way back retraces the way there.
void applyValue(TweenData& t, long long cycle, double progress) {
    int w = width(t.prop);
    float out[4] = {};
    if (t.prop == Prop::Shake) {
        float e = ease::evaluate(t.ease, static_cast<float>(progress));
        float pos = e * static_cast<float>(t.shakePoints.size() - 1);
        // Six points make positions 0 to 5: at e = 0.5 the position is 2.5, halfway between points
        // 2 and 3. The cap at the last but one keeps i + 1 inside the row when the position is 5.
        size_t i = std::min(static_cast<size_t>(pos), t.shakePoints.size() - 2);
        float off =
            preciseLerp(t.shakePoints[i], t.shakePoints[i + 1], pos - static_cast<float>(i));
        // Ends on the resting angle whatever the ease returns at 1.
        if (progress >= 1) off = 0;
        out[0] = t.a[0], out[1] = t.a[1], out[2] = t.a[2] + off;
        write(t, out);
        return;
    }
    float p = static_cast<float>(progress);
    bool backwards = t.loopType == LoopType::Yoyo && (cycle % 2) != 0;
    if (backwards) p = 1 - p;
    float e = ease::evaluate(t.ease, p);
    // An incremental loop begins where the one before it ended: from 0 to 10, halfway through
    // cycle 2, gives 5 + 20 = 25.
    float steps = t.loopType == LoopType::Incremental ? static_cast<float>(cycle) : 0.0f;
    for (int i = 0; i < w; ++i) {
        float change = t.b[i] - t.a[i];
        out[i] = preciseLerp(t.a[i], t.b[i], e) + change * steps;
        if (t.snap) out[i] = std::round(out[i]);
    }
    // Exactly on the given angle at the end, even when the short way round changed its number.
    if (t.prop == Prop::Rotation && t.rotateMode == RotateMode::Shortest && e == 1 && steps == 0 &&
        !t.isRelative && !t.isFrom)
        for (int i = 0; i < 3; ++i) out[i] = t.given[i];
    write(t, out);
}

// Declared ahead because a sequence advances its children, and a child may itself be a sequence.
bool advance(TweenData& t, double e, bool forward);

// Sets the children of a sequence for a position within one loop (0..length).
void renderSequence(TweenData& s, double pos, bool forward) {
    double from = s.lastPos;
    // Children not reached yet go back to their start, latest first, so the earliest one's start
    // remains; then the reached ones, in order, so the one that started last wins.
    for (size_t i = s.items.size(); i-- > 0;) {
        auto& it = s.items[i];
        if (!it.tween || it.tween->killed) continue;
        TweenData& c = *it.tween;
        // Just children that were started and have moved are put back; starting one here would
        // take its start value too early.
        if (pos - it.at < 0 && c.started && !c.atStart) {
            // Age 0 puts the child at its start value, even if it has a delay, and going backwards
            // keeps its onComplete from running.
            advance(c, 0, false);
            c.atStart = true;
            c.wasAtEnd = false;
        }
    }
    for (size_t i = 0; i < s.items.size(); ++i) {
        auto& it = s.items[i];
        if (!it.tween) {
            // Callbacks run on forward passes alone, once when the position moves over them. The
            // span excludes the last position and includes the new one, so standing still on a
            // callback does not repeat it.
            if (forward && from < it.at - kEps && pos >= it.at - kEps) {
                call(it.callback);
            }
            continue;
        }
        TweenData& c = *it.tween;
        if (c.killed) continue;
        double local = pos - it.at;
        if (local < 0) continue;
        double tot = c.total();
        // A finished child is not written again, so a later child, or other code, may take over
        // the same property.
        if (local >= tot - kEps && c.wasAtEnd) continue;
        // Cut at the child's total, so a step far past its end still lands exactly on it.
        advance(c, std::min(local, tot), forward);
        c.atStart = false;
    }
    s.lastPos = pos;
}

// Takes a tween to `e` seconds after its own start (its delay included). Returns true when this
// step reached its end going forwards (its onComplete then ran).
bool advance(TweenData& t, double e, bool forward) {
    if (t.killed) return false;
    // The target's death is noticed here, before anything is read or written. The tween ends with
    // no onComplete.
    if (!targetsAlive(t)) {
        t.killed = true;
        return false;
    }
    double e2 = e - t.delay;
    if (e2 < 0) {
        // While the delay runs nothing is read or written. Once started, an age inside the delay
        // means a sequence is rewinding this child, so it is shown at its start.
        if (!t.started) {
            t.lastE = e;
            return false;
        }
        e2 = 0;
    }
    if (!t.started) startup(t);
    int loops = t.effectiveLoops();
    double d = t.span();
    bool end = false;
    long long cycle = 0;
    double progress = 0;
    // The end is tested first, since the division below would put it at the start of a loop that
    // does not exist: 3 loops of 2 seconds at 6 must be cycle 2 with progress 1, not cycle 3 with
    // progress 0. A span of zero ends at its first step.
    if (loops >= 0 && (d <= kEps || e2 >= d * std::max(loops, 1) - kEps)) {
        end = true;
        cycle = std::max(loops, 1) - 1;
        progress = 1;
    } else if (d <= kEps) {
        // An endless tween of no length has no loop to count, and dividing by its span would fail,
        // so it stays at its end value.
        progress = 1;
    } else {
        // At 5 seconds with a span of 2 this gives cycle 2 and progress 0.5. The clamp takes off
        // rounding errors.
        cycle = static_cast<long long>(std::floor(e2 / d));
        progress = std::clamp((e2 - static_cast<double>(cycle) * d) / d, 0.0, 1.0);
    }
    if (t.prop == Prop::Sequence) {
        bool yoyo = t.loopType == LoopType::Yoyo;
        // Even loops run forwards; odd ones run backwards when the type is Yoyo.
        auto dirOf = [yoyo](long long c) { return !(yoyo && (c % 2) != 0); };
        if (cycle != t.lastCycle) {
            // Finish the loop that was running, then start the new one from its beginning.
            bool wasForward = dirOf(t.lastCycle);
            // Without this, children and callbacks near the end would be cut off whenever a frame
            // steps over the boundary. In a sequence of 3 seconds going from 2.9 to 3.1, those at
            // 2.95 are still run here.
            renderSequence(t, wasForward ? d : 0, wasForward && forward);
            bool nowForward = dirOf(cycle);
            // Puts the last position outside the loop on the side it is entered from, so a
            // callback at 0 runs again in a new forward loop.
            t.lastPos = nowForward ? -1 : d + 1;
            if (nowForward) {
                // Clears the finished marks so the children play and complete again in this loop.
                for (auto& it : t.items)
                    if (it.tween) it.tween->wasAtEnd = false;
            }
            t.lastCycle = cycle;
        }
        bool f = dirOf(cycle);
        renderSequence(t, f ? progress * d : (1 - progress) * d, f && forward);
    } else {
        applyValue(t, cycle, progress);
    }
    call(t.onUpdate);
    // Compares with wasAtEnd before it is updated below. A child held at its end, or reached on a
    // backward pass, does not complete again.
    bool completedNow = end && forward && !t.wasAtEnd;
    t.wasAtEnd = end;
    t.lastE = e;
    if (completedNow) {
        // Set before the callback, so inside onComplete the handle is already inactive and a kill
        // does nothing. A child is left open because its sequence may loop and play it again.
        if (!t.inSequence) t.done = true;
        call(t.onComplete);
    }
    return completedNow;
}

// Makes a tween and hands it to the service, which owns it from here; the handles do not keep it
// alive.
std::shared_ptr<TweenData> make(Prop p, Object* o, float seconds) {
    auto t = std::make_shared<TweenData>();
    t->prop = p;
    t->duration = std::max(0.0f, seconds);
    World& w = world();
    // Both clocks are noted because setUpdate() may choose between them later, and the age is
    // measured from the same moment either way.
    t->createdScaled = w.time().time();
    t->createdUnscaled = w.time().unscaledTime();
    if (o) {
        t->object = o;
        t->objectLife = o->lifeToken();
        t->life = t->objectLife;
        t->hasTarget = true;
    }
    Service::get().tweens().push_back(t);
    return t;
}

TweenHandle objectTween(Prop p, Object* o, const float* v, int n, float seconds) {
    if (!o || !o->alive()) {
        logError("a tween was started on a missing object");
        return {};
    }
    auto t = make(p, o, seconds);
    for (int i = 0; i < n; ++i) t->given[i] = v[i];
    return TweenHandle(t);
}

// Starts a tween on a colour field. The owner's token guards the raw field pointer at every step,
// so the field must live at least as long as the owner.
TweenHandle colorTween(Prop p, Component* owner, Color* field, Color to, float seconds) {
    if (!owner || !field || !owner->alive() || !owner->gameObject()) {
        logError("a colour tween was started on a missing component");
        return {};
    }
    auto t = make(p, owner->gameObject(), seconds);
    t->componentTarget = true;
    t->colorField = field;
    // Replaces the object's token from make(): the tween now ends with the component, while
    // objectLife still lets a kill by object find it.
    t->life = owner->lifeToken();
    t->given[0] = to.r, t->given[1] = to.g, t->given[2] = to.b, t->given[3] = to.a;
    // Alpha is one float wide, so its value is looked for in slot 0.
    if (p == Prop::Alpha) t->given[0] = to.a;
    return TweenHandle(t);
}

// Compares ownership, not addresses, which still works when one or both of the tokens have
// expired.
bool sameLife(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Whom a kill or a query is about: an object (its tweens and its components') or a component.
struct Whom {
    std::weak_ptr<const void> life;
    bool component = false;
};

bool matches(const TweenData& t, const Whom& w) {
    // A tween whose target is gone is no one's any more (it dies silently at its next step).
    if (!t.hasTarget || t.life.expired()) return false;
    // A component matches just its own tweens, while an object matches its own and those of its
    // components.
    if (w.component) return t.componentTarget && sameLife(t.life, w.life);
    return sameLife(t.objectLife, w.life);
}

// Kills a matching tween, or looks for matches among its children, and returns how many it killed.
// A sequence has no target, so it lives on and skips the killed children. Killed or done entries
// count 0, so a child found both in the service's list and in its sequence is counted once.
int killIn(TweenData& t, const Whom& w, bool complete) {
    int n = 0;
    if (t.killed || t.done) return 0;
    if (matches(t, w)) {
        // An age far past the end of any finite tween: advance() shows the final value and runs
        // onComplete. A child is just stopped, as its time belongs to the sequence.
        if (complete && !t.inSequence) advance(t, 1e12, true);
        t.killed = true;
        return 1;
    }
    for (auto& it : t.items)
        if (it.tween) n += killIn(*it.tween, w, complete);
    return n;
}

}  // namespace

// ---- Handles
// -------------------------------------------------------------------------------------

}  // namespace engine::tween

namespace engine {
using tween::TweenData;

bool TweenHandle::isActive() const {
    auto t = t_.lock();
    return t && !t->killed && !t->done;
}

// Does nothing on a dead, finished or empty handle. The locked pointer keeps the data alive while
// onComplete runs, and the tween itself leaves the list at the next pass.
void TweenHandle::kill(bool complete) {
    auto t = t_.lock();
    if (!t || t->killed || t->done) return;
    if (complete && !t->inSequence) tween::advance(*t, 1e12, true);
    t->killed = true;
}

// Lets calls be chained on any handle: on one whose tween is gone or over, the setting is dropped
// and the handle returned.
#define WITH_TWEEN(body)                                   \
    if (auto t = t_.lock(); t && !t->killed && !t->done) { \
        body;                                              \
    }                                                      \
    return *this

TweenHandle& TweenHandle::ease(Ease e) {
    WITH_TWEEN(t->ease = e);
}
TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    WITH_TWEEN(t->onComplete = std::move(fn));
}
TweenHandle& TweenHandle::onUpdate(std::function<void()> fn) {
    WITH_TWEEN(t->onUpdate = std::move(fn));
}
TweenHandle& TweenHandle::setLoops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1. On a child, set loops and delay before
    // adding it, because adopt() measures its total at that moment.
    WITH_TWEEN(t->loops = loops < 0 ? -1 : loops; t->loopType = type);
}
TweenHandle& TweenHandle::setDelay(float seconds) {
    WITH_TWEEN(t->delay = std::max(0.0f, seconds));
}
TweenHandle& TweenHandle::setUpdate(bool unscaled) {
    WITH_TWEEN(t->unscaled = unscaled);
}
TweenHandle& TweenHandle::relative(bool on) {
    WITH_TWEEN(t->isRelative = on);
}
TweenHandle& TweenHandle::from() {
    WITH_TWEEN(t->isFrom = true);
}
TweenHandle& TweenHandle::snapping(bool on) {
    WITH_TWEEN(t->snap = on);
}
TweenHandle& TweenHandle::linkTo(const Object* o) {
    // A null argument leaves an earlier link in place. There is one link, so a later call replaces
    // it.
    WITH_TWEEN(if (o) {
        t->link = o->lifeToken();
        t->hasLink = true;
    });
}
TweenHandle& TweenHandle::linkTo(const Component* c) {
    WITH_TWEEN(if (c) {
        t->link = c->lifeToken();
        t->hasLink = true;
    });
}
#undef WITH_TWEEN

float TweenHandle::duration() const {
    auto t = t_.lock();
    return t ? static_cast<float>(t->span()) : 0.0f;
}
float TweenHandle::elapsed() const {
    auto t = t_.lock();
    // Counts from the creation of the tween, delay included. Before the first step lastE is -1,
    // shown as 0.
    return t ? static_cast<float>(std::max(0.0, t->lastE)) : 0.0f;
}
int TweenHandle::loops() const {
    auto t = t_.lock();
    return t ? t->loops : 0;
}

// ---- Sequences
// -----------------------------------------------------------------------------------

namespace {
// Puts a tween into a sequence at a given time, or returns false and leaves both unchanged.
// Neither may have started: the child would have taken its start value on its own clock, and the
// sequence's length must not change while it plays.
bool adopt(TweenData& s, const TweenHandle& h, double at) {
    if (s.killed || s.done) return false;
    if (s.started) {
        logLine("tween: a sequence that has started cannot take more items");
        return false;
    }
    auto c = h.data();
    if (!c || c->killed || c->done) return false;
    if (c.get() == &s || c->inSequence) {
        logLine("tween: that tween already belongs to a sequence");
        return false;
    }
    if (c->started) {
        logLine("tween: a tween that has started cannot join a sequence");
        return false;
    }
    // From here the service no longer steps the child and drops it from its list; the sequence's
    // item keeps it alive.
    c->inSequence = true;
    s.items.push_back({c, {}, at});
    s.lastStart = at;
    s.length = std::max(s.length, at + c->total());
    return true;
}
}  // namespace

Sequence& Sequence::append(const TweenHandle& t) {
    // With a length of 2, a tween of 1.5 seconds starts at 2 and the length becomes 3.5.
    if (auto s = t_.lock()) adopt(*s, t, s->length);
    return *this;
}
Sequence& Sequence::join(const TweenHandle& t) {
    // Starts together with whatever was added last, including an inserted tween. It lengthens the
    // sequence just when it outlasts what is there.
    if (auto s = t_.lock()) adopt(*s, t, s->lastStart);
    return *this;
}
Sequence& Sequence::insert(float at, const TweenHandle& t) {
    if (auto s = t_.lock()) adopt(*s, t, std::max(0.0f, at));
    return *this;
}
Sequence& Sequence::appendInterval(float seconds) {
    if (auto s = t_.lock(); s && !s->started) {
        // The gap counts as the last item, so a join() after it starts at the beginning of the
        // gap.
        s->lastStart = s->length;
        s->length += std::max(0.0f, seconds);
    }
    return *this;
}
Sequence& Sequence::appendCallback(std::function<void()> fn) {
    if (auto s = t_.lock(); s && !s->started) {
        s->items.push_back({nullptr, std::move(fn), s->length});
        // A join() after this starts at the moment of the callback. insertCallback() leaves
        // lastStart alone, so it does not affect a later join.
        s->lastStart = s->length;
    }
    return *this;
}
Sequence& Sequence::insertCallback(float at, std::function<void()> fn) {
    if (auto s = t_.lock(); s && !s->started) {
        s->items.push_back({nullptr, std::move(fn), std::max(0.0f, at)});
        s->length = std::max(s->length, static_cast<double>(at));
    }
    return *this;
}

// ---- Factories
// -----------------------------------------------------------------------------------

namespace tween {

TweenHandle move(Object* o, Vec3 to, float s) {
    float v[3] = {to.x, to.y, to.z};
    return objectTween(Prop::Position, o, v, 3, s);
}
TweenHandle moveX(Object* o, float x, float s) {
    return objectTween(Prop::PositionX, o, &x, 1, s);
}
TweenHandle moveY(Object* o, float y, float s) {
    return objectTween(Prop::PositionY, o, &y, 1, s);
}
TweenHandle moveLocal(Object* o, Vec3 to, float s) {
    float v[3] = {to.x, to.y, to.z};
    return objectTween(Prop::LocalPosition, o, v, 3, s);
}
TweenHandle anchorPos(Object* o, Vec2 to, float s) {
    float v[2] = {to.x, to.y};
    return objectTween(Prop::Anchor, o, v, 2, s);
}
TweenHandle anchorPosX(Object* o, float x, float s) {
    return objectTween(Prop::AnchorX, o, &x, 1, s);
}
TweenHandle anchorPosY(Object* o, float y, float s) {
    return objectTween(Prop::AnchorY, o, &y, 1, s);
}
TweenHandle scale(Object* o, Vec3 to, float s) {
    float v[3] = {to.x, to.y, to.z};
    return objectTween(Prop::Scale, o, v, 3, s);
}
TweenHandle scale(Object* o, float to, float s) {
    return scale(o, Vec3{to, to, to}, s);
}
TweenHandle size(Object* o, Vec2 to, float s) {
    float v[2] = {to.x, to.y};
    return objectTween(Prop::Size, o, v, 2, s);
}
TweenHandle rotate(Object* o, Vec3 e, float s, RotateMode mode) {
    float v[3] = {e.x, e.y, e.z};
    TweenHandle h = objectTween(Prop::Rotation, o, v, 3, s);
    // The handle is empty when the object was missing, hence the test.
    if (auto t = h.data()) t->rotateMode = mode;
    return h;
}
TweenHandle shakeRotation(Object* o, float s, float strength, int vibrato, float randomness,
                          bool fadeOut) {
    // A placeholder: startup() takes the resting angle from the object and does not use the given
    // value of a shake.
    float v[3] = {0, 0, 0};
    TweenHandle h = objectTween(Prop::Shake, o, v, 3, s);
    if (auto t = h.data()) {
        t->strength = strength;
        t->vibrato = std::max(1, vibrato);
        t->randomness = randomness;
        t->fadeOut = fadeOut;
        // Linear keeps the swings evenly spaced in time. A later ease() call on the handle
        // replaces it.
        t->ease = Ease::Linear;
    }
    return h;
}
TweenHandle fade(Graphic* g, float alpha, float s) {
    // The null test avoids forming a field address from a null pointer, so colorTween() can log
    // the missing component. Just the alpha of the colour passed is used.
    return colorTween(Prop::Alpha, g, g ? &g->color : nullptr, Color{0, 0, 0, alpha}, s);
}
TweenHandle color(Graphic* g, Color to, float s) {
    return colorTween(Prop::Color, g, g ? &g->color : nullptr, to, s);
}
TweenHandle fade(SkeletonFigure* f, float alpha, float s) {
    return colorTween(Prop::Alpha, f ? &f->figureComponent() : nullptr,
                      f ? &f->figureColor() : nullptr, Color{0, 0, 0, alpha}, s);
}
TweenHandle color(SkeletonFigure* f, Color to, float s) {
    return colorTween(Prop::Color, f ? &f->figureComponent() : nullptr,
                      f ? &f->figureColor() : nullptr, to, s);
}
TweenHandle fade(SkeletonGraphic* f, float alpha, float s) {
    // The cast picks the Graphic overload; without it this function would call itself forever.
    return fade(static_cast<Graphic*>(f), alpha, s);
}
TweenHandle color(SkeletonGraphic* f, Color to, float s) {
    return color(static_cast<Graphic*>(f), to, s);
}
TweenHandle colorOf(Component* owner, Color* field, Color to, float s) {
    return colorTween(Prop::Color, owner, field, to, s);
}
TweenHandle fadeOf(Component* owner, Color* field, float alpha, float s) {
    return colorTween(Prop::Alpha, owner, field, Color{0, 0, 0, alpha}, s);
}
namespace {
// Calls onStep with numbers between `from` and `to`. It has no target, just a link to the owner:
// it ends with the owner, but kill() and isTweening() on that owner do not find it.
TweenHandle valueTween(const Lifetime* owner, float from, float to, float s,
                       std::function<void(float)> onStep) {
    if (!owner || !owner->alive()) {
        logError("a value tween was started without a living owner");
        return {};
    }
    auto t = make(Prop::Value, nullptr, s);
    t->link = owner->lifeToken();
    t->hasLink = true;
    t->given[0] = to;
    t->a[0] = from;
    t->b[0] = to;
    t->onStep = std::move(onStep);
    return TweenHandle(t);
}
}  // namespace

TweenHandle value(const Object* owner, float from, float to, float s,
                  std::function<void(float)> onStep) {
    return valueTween(owner, from, to, s, std::move(onStep));
}
TweenHandle value(const Component* owner, float from, float to, float s,
                  std::function<void(float)> onStep) {
    return valueTween(owner, from, to, s, std::move(onStep));
}

Sequence sequence() {
    // The duration stays 0, since span() uses the length that grows as items are added.
    auto t = make(Prop::Sequence, nullptr, 0);
    return Sequence(t);
}

namespace {
int killAllOf(const Whom& w, bool complete) {
    int n = 0;
    // The copy keeps the loop valid when the list grows, and holds the tweens alive while their
    // callbacks run.
    auto list = Service::get().tweens();  // a completion may start new tweens
    for (auto& t : list) n += killIn(*t, w, complete);
    return n;
}
}  // namespace

// A destroyed target's tweens are already dead (they die silently at their next step).
int kill(const Object* o, bool complete) {
    if (!o || !o->alive() || !World::exists()) return 0;
    return killAllOf({o->lifeToken(), false}, complete);
}

int kill(const Component* c, bool complete) {
    if (!c || !c->alive() || !World::exists()) return 0;
    return killAllOf({c->lifeToken(), true}, complete);
}

void killAll() {
    if (!World::exists()) return;
    // Sets flags alone and runs no callbacks, so the list can be walked directly. Children of a
    // killed sequence stop with it, as nothing steps them any more.
    for (auto& t : Service::get().tweens()) t->killed = true;
}

int activeCount() {
    if (!World::exists()) return 0;
    int n = 0;
    for (auto& t : Service::get().tweens())
        if (!t->killed && !t->done && !t->inSequence) ++n;
    return n;
}

bool isTweening(const Object* o) {
    if (!o || !o->alive() || !World::exists()) return false;
    const Whom w{o->lifeToken(), false};
    // A std::function, so that the lambda can call itself by name for sequences inside sequences.
    std::function<bool(const TweenData&)> has = [&](const TweenData& t) {
        if (t.killed || t.done) return false;
        if (matches(t, w)) return true;
        for (auto& it : t.items)
            if (it.tween && has(*it.tween)) return true;
        return false;
    };
    for (auto& t : Service::get().tweens())
        if (has(*t)) return true;
    return false;
}

}  // namespace tween

// ---- The per-frame run
// ---------------------------------------------------------------------------

namespace motion {

// Steps each tween by its whole age since creation, not by the frame's time, so rounding does not
// add up over frames.
void Service::runTweens() {
    Time& time = world_->time();
    double now = time.time(), unow = time.unscaledTime();
    bool anyGone = false;
    // By index: callbacks may start tweens (they are appended and stepped in this same pass).
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // The plain pointer stays good if a callback makes the list grow, because just the shared
        // pointers move and nothing is erased until the loop is over.
        TweenData* t = tweens_[i].get();
        // A tween that joined a sequence after being made is still listed here. Stepping it would
        // run it twice, on two clocks.
        if (t->killed || t->done || t->inSequence) {
            anyGone = true;
            continue;
        }
        double e = t->unscaled ? unow - t->createdUnscaled : now - t->createdScaled;
        tween::advance(*t, e, true);
        if (t->killed || t->done) anyGone = true;
    }
    if (anyGone) {
        tweens_.erase(
            std::remove_if(tweens_.begin(), tweens_.end(),
                           [](const auto& t) { return t->killed || t->done || t->inSequence; }),
            tweens_.end());
    }
}

}  // namespace motion
}  // namespace engine

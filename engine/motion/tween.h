// Tweens and sequences: values of scene objects moved over time by an ease.
//
//   tween::scale(circle, {3, 3, 0}, 0.5f).ease(Ease::InQuad).onComplete([] { ... });
//   tween::value(this, 0, 1, 2.0f, [this](float v) { ChangeXCal(v); }).ease(Ease::Linear);
//   Sequence s = tween::sequence();
//   s.append(tween::scale(o, {-0.3f, -0.3f, 0}, 2).relative()).appendInterval(0);
//   s.setLoops(-1, LoopType::Yoyo);
// (names in namespace engine)
//
// Timing. Tweens advance in the frame's Tweens phase (see World), in the order they were created,
// on scaled time unless setUpdate(true) puts them on real time. A tween measures its time from the
// frame time at which it was created: in every Tweens phase its elapsed time is (now - created).
//   - Created during frame N before the tweens step (update, routines, deferred calls, input, a
//     timeline's markers) or in a tween callback of that step: the step of frame N takes its start
//     value and sets it (elapsed 0); it first moves in frame N+1.
//   - Created after the tweens step (animator and clip events, figure completions, lateUpdate,
//     rendering): its first step is in frame N+1, already with that frame's elapsed time.
//   - The start value is read at that first step (after the delay), not when the tween is made, so
//     code that sets a value right after starting a tween, in the same frame, is taken into
//     account.
//   - A tween of D seconds (delay L, n loops) completes in the first frame whose time has reached
//     created + L + D * n (with a microsecond of tolerance); it then sits exactly on its end value
//     and its onComplete runs in that same Tweens phase. Completions within one frame come in
//     creation order.
// When two tweens drive the same value, the one created later writes last in every frame, so it
// wins.
//
// Targets. A tween of an object or component is killed silently (no callback) once its target is
// destroyed, and so is a tween linked (linkTo) to an object or component that is destroyed. Tweens
// keep running on inactive objects. A value tween has no target but an owner, given when it is
// made (the component whose method its step callback calls): it dies with its owner.
// Targets are known by their life, not their address: once an object is destroyed, a new object
// that happens to take its place in memory has none of its tweens (isTweening, kill).
//
// Defaults: ease OutQuad (the content's tuning assumes it; shake uses Linear), one loop, no delay,
// scaled time. setLoops(-1) loops without end. Yoyo plays every other loop backwards; Incremental
// adds the change again on each loop.
//
// Handles are weak: a TweenHandle reads inactive once its tween has completed or been killed, and
// every call on an inactive handle does nothing. Rotation tweens act on the local Euler angles in
// degrees; the shortest mode turns each angle the short way round (and ends on the given angle),
// Beyond360 turns through the plain difference (0 to -360 is one full clockwise turn).
#pragma once

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/motion/ease.h"

namespace engine {

class Object;
class Component;
class Graphic;
class SkeletonFigure;
class SkeletonGraphic;

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode { Shortest, Beyond360 };

namespace tween {
struct TweenData;
}

class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<tween::TweenData> t) : t_(std::move(t)) {}

    // Neither completed nor killed (a tween still waiting out its delay is active).
    bool isActive() const;
    // Stops the tween. With complete, it first jumps to its end value and runs onComplete.
    void kill(bool complete = false);

    TweenHandle& ease(Ease e);
    TweenHandle& onComplete(std::function<void()> fn);
    TweenHandle& onUpdate(std::function<void()> fn);  // after every step
    TweenHandle& setLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& setDelay(float seconds);
    TweenHandle& setUpdate(bool unscaled);
    // The given value is a change added to the start value instead of an end value.
    TweenHandle& relative(bool on = true);
    // The given value is the start and the present value the end.
    TweenHandle& from();
    // Values are rounded to whole numbers.
    TweenHandle& snapping(bool on = true);
    // Killed silently when `o` (or `c`) is destroyed.
    TweenHandle& linkTo(const Object* o);
    TweenHandle& linkTo(const Component* c);

    float duration() const;  // of one loop
    float elapsed() const;   // since the tween was created (its delay included)
    int loops() const;

    std::shared_ptr<tween::TweenData> data() const { return t_.lock(); }

  protected:
    std::weak_ptr<tween::TweenData> t_;
};

// A sequence plays tweens, intervals and callbacks on one time line. Children are placed by
// append (after everything so far), join (at the start of the item added last), insert (at a
// time), and callbacks run when the sequence passes their time going forwards. The sequence's
// loops, delay, update mode and onComplete apply to the whole; a child's own loops are kept (an
// endless child plays once). A tween must be added before it has taken its first step (add it in
// the code that creates it); adding a started tween is logged and ignored.
class Sequence : public TweenHandle {
  public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<tween::TweenData> t) : TweenHandle(std::move(t)) {}

    Sequence& append(const TweenHandle& t);
    Sequence& appendInterval(float seconds);
    Sequence& join(const TweenHandle& t);
    Sequence& insert(float at, const TweenHandle& t);
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& insertCallback(float at, std::function<void()> fn);

    Sequence& setLoops(int loops, LoopType type = LoopType::Restart) {
        TweenHandle::setLoops(loops, type);
        return *this;
    }
    Sequence& setDelay(float seconds) {
        TweenHandle::setDelay(seconds);
        return *this;
    }
    Sequence& setUpdate(bool unscaled) {
        TweenHandle::setUpdate(unscaled);
        return *this;
    }
    Sequence& onComplete(std::function<void()> fn) {
        TweenHandle::onComplete(std::move(fn));
        return *this;
    }
    Sequence& linkTo(const Object* o) {
        TweenHandle::linkTo(o);
        return *this;
    }
    Sequence& linkTo(const Component* c) {
        TweenHandle::linkTo(c);
        return *this;
    }
};

namespace tween {

// Positions: world position, its x or y alone, local position.
TweenHandle move(Object* o, Vec3 to, float seconds);
TweenHandle moveX(Object* o, float x, float seconds);
TweenHandle moveY(Object* o, float y, float seconds);
TweenHandle moveLocal(Object* o, Vec3 to, float seconds);
// Anchored position of a rect object (its local position for other objects), or its x or y alone.
TweenHandle anchorPos(Object* o, Vec2 to, float seconds);
TweenHandle anchorPosX(Object* o, float x, float seconds);
TweenHandle anchorPosY(Object* o, float y, float seconds);
// Local scale (x, y and z; the float form sets all three).
TweenHandle scale(Object* o, Vec3 to, float seconds);
TweenHandle scale(Object* o, float to, float seconds);
// Size (size delta) of a rect object.
TweenHandle size(Object* o, Vec2 to, float seconds);
// Local Euler angles, degrees.
TweenHandle rotate(Object* o, Vec3 euler, float seconds, RotateMode mode = RotateMode::Shortest);
// Shakes the local z angle around its start and returns to it: `vibrato` shakes a second,
// `randomness` (0..180) varies their size, fadeOut makes them die down.
TweenHandle shakeRotation(Object* o, float seconds, float strength = 90, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
// Colour and alpha of UI graphics (images, texts, skeleton graphics) and of skeletal figures.
TweenHandle fade(Graphic* g, float alpha, float seconds);
TweenHandle color(Graphic* g, Color to, float seconds);
TweenHandle fade(SkeletonFigure* f, float alpha, float seconds);
TweenHandle color(SkeletonFigure* f, Color to, float seconds);
TweenHandle fade(SkeletonGraphic* f, float alpha, float seconds);  // a skeleton graphic is both
TweenHandle color(SkeletonGraphic* f, Color to, float seconds);
// Any colour field of a component (a sprite's tint...); the tween dies with `owner`.
TweenHandle colorOf(Component* owner, Color* field, Color to, float seconds);
TweenHandle fadeOf(Component* owner, Color* field, float alpha, float seconds);
// A float from `from` to `to`; onStep gets the value at every step. The tween is killed silently
// when `owner` is destroyed; without a living owner none is made (logged).
TweenHandle value(const Object* owner, float from, float to, float seconds,
                  std::function<void(float)> onStep);
TweenHandle value(const Component* owner, float from, float to, float seconds,
                  std::function<void(float)> onStep);

Sequence sequence();

// Kills every tween whose target is `o` (or a component of `o`), sequences' children included.
// Returns how many were killed.
int kill(const Object* o, bool complete = false);
int kill(const Component* c, bool complete = false);
void killAll();
// Running tweens (top-level tweens and sequences) of the current world.
int activeCount();
bool isTweening(const Object* o);

}  // namespace tween
}  // namespace engine

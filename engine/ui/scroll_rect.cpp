/*
 * Moves the content by drag, glide or spring, comparing positions and extents in the viewport's
 * local space. offsetFor holds the rule for the edges: given a proposed move, it returns the
 * correction that brings the content back inside, and dragging, springing and clamping each apply
 * it in their own way. onBeginDrag records the starting points from which onDrag places the
 * content. lateUpdate measures the speed of that motion while the finger is down, and uses it for
 * the glide once the drag has ended.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

float& axis(Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float axis(const Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}

// How far a rubber band gives when pulled `over` past an edge of a view `viewSize` long.
float rubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = over < 0 ? -1.0f : 1.0f;
    // The result grows with the pull but stays below viewSize: in a view 100 long, a pull of 100
    // gives 100 * (1 - 1 / 1.55), about 35.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring toward `target` over about `smoothTime` seconds.
float smoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) with a polynomial. It stays between 0 and 1 for any positive step, so a
    // long frame cannot make the spring blow up.
    float ex = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * ex;
    float out = target + (change + temp) * ex;
    if ((target - current > 0) == (out > target)) {  // never overshoot
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

Object* ScrollRect::viewObject() const {
    Object* v = viewport.get();
    return v ? v : gameObject();
}

Rect ScrollRect::viewBounds() const {
    return viewObject()->localRect();
}

Rect ScrollRect::contentBounds() const {
    Object* c = content.get();
    if (!c) return {};
    Object* view = viewObject();
    Rect lr = c->localRect();
    Vec2 pts[4] = {
        {lr.x, lr.y}, {lr.x + lr.w, lr.y}, {lr.x, lr.y + lr.h}, {lr.x + lr.w, lr.y + lr.h}};
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        // The content may be scaled or turned relative to the view, so all four corners are
        // converted and the box around them is taken. The first corner seeds the limits.
        Vec2 p = view->inverseTransformPoint(c->transformPoint(Vec3(pts[i]))).xy();
        if (i == 0 || p.x < x0) x0 = p.x;
        if (i == 0 || p.x > x1) x1 = p.x;
        if (i == 0 || p.y < y0) y0 = p.y;
        if (i == 0 || p.y > y1) y1 = p.y;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 ScrollRect::contentPosition() const {
    Object* c = content.get();
    return c ? viewObject()->inverseTransformPoint(c->position()).xy() : Vec2{};
}

void ScrollRect::moveContentTo(Vec2 p) {
    Object* c = content.get();
    if (!c) return;
    Vec2 now = contentPosition();
    // An axis that is switched off keeps its present position whatever the caller asks for.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p == now) return;
    Vec3 w = viewObject()->transformPoint(Vec3(p));
    // Only x and y come from the view; the content keeps its own depth.
    c->setPosition({w.x, w.y, c->position().z});
}

Vec2 ScrollRect::pointerInView(Vec2 screen) const {
    return ui::screenToLocal(*viewObject(), screen);
}

Vec2 ScrollRect::offsetFor(Vec2 delta) const {
    Vec2 offset;
    if (movementType == Unrestricted || !content) return offset;
    Rect c = contentBounds(), v = viewBounds();
    Vec2 cmin = c.min(), cmax = c.max();
    const RectData* rd = content->rectData();
    Vec2 pivot = rd ? rd->pivot : Vec2{0.5f, 0.5f};
    bool on[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!on[a]) continue;
        // With a view of 300, content of 200 and pivot 0, the excess of 100 all goes to the far
        // side, so the content's near edge is held at the view's near edge. A pivot of 0.5 adds 50
        // on both sides and centres it.
        float excess = axis(v.max() - v.min(), a) - axis(cmax - cmin, a);
        if (excess > 0) {  // smaller than the view: it fills the view from its pivot
            axis(cmin, a) -= excess * axis(pivot, a);
            axis(cmax, a) += excess * (1 - axis(pivot, a));
        }
        float lo = axis(cmin, a) + axis(delta, a), hi = axis(cmax, a) + axis(delta, a);
        float minOffset = axis(v.min(), a) - lo, maxOffset = axis(v.max(), a) - hi;
        // In a view from 0 to 300, content from 20 to 520 leaves a gap at the start and gets -20;
        // content from -250 to 250 leaves one at the end and gets 50. The tolerance keeps rounding
        // errors from waking the spring.
        if (minOffset < -0.001f)
            axis(offset, a) = minOffset;
        else if (maxOffset > 0.001f)
            axis(offset, a) = maxOffset;
    }
    return offset;
}

void ScrollRect::onBeginDrag(PointerEvent& e) {
    if (!content) return;
    pointerStart_ = pointerInView(e.position);
    contentStart_ = contentPosition();
    dragging_ = true;
}

void ScrollRect::onDrag(PointerEvent& e) {
    if (!dragging_ || !content) return;
    // Worked out from the start of the drag rather than from the last step, so what the edges hold
    // back does not add up, and the content meets the finger again when it returns.
    Vec2 pos = contentStart_ + (pointerInView(e.position) - pointerStart_);
    // offsetFor measures the content where it is now, so it needs the move from there, not the
    // target itself.
    Vec2 offset = offsetFor(pos - contentPosition());
    pos += offset;
    if (movementType == Elastic) {
        Rect v = viewBounds();
        // The position is at the edge by now, and the offset points against the pull, so
        // subtracting lets the content out again by the reduced amount.
        if (offset.x != 0) pos.x -= rubberDelta(offset.x, v.w);
        if (offset.y != 0) pos.y -= rubberDelta(offset.y, v.h);
    }
    moveContentTo(pos);
}

void ScrollRect::onEndDrag(PointerEvent&) {
    dragging_ = false;
}

void ScrollRect::onEnable() {
    // Forgets the last position, so a move made while disabled is not measured as speed.
    hasPrevious_ = false;
}

void ScrollRect::onDisable() {
    // Any drag events that still arrive are ignored until a new drag begins.
    dragging_ = false;
    velocity = {};
    hasPrevious_ = false;
}

void ScrollRect::lateUpdate() {
    if (!content) return;
    float dt = float(gameTime().unscaledDeltaTime());
    Vec2 offset = offsetFor({});
    if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity != Vec2{})) {
        Vec2 pos = contentPosition();
        for (int a = 0; a < 2; ++a) {
            // The spring takes precedence over the glide and starts from its velocity, so content
            // that glides past an edge slows and turns back without a jolt.
            if (movementType == Elastic && axis(offset, a) != 0) {
                float speed = axis(velocity, a);
                axis(pos, a) =
                    smoothDamp(axis(pos, a), axis(pos, a) + axis(offset, a), speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                axis(velocity, a) = speed;
            } else if (inertia) {
                float& v = axis(velocity, a);
                // The power makes the slowdown independent of frame rate: at 0.135, two steps of
                // half a second multiply by about 0.367 each, the same as one full second.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                axis(pos, a) += v * dt;
            } else {
                axis(velocity, a) = 0;
            }
        }
        // Corrects the new position before it is applied, so the content is not placed past an
        // edge for a frame.
        if (movementType == Clamped) pos += offsetFor(pos - contentPosition());
        moveContentTo(pos);
    }
    Vec2 now = contentPosition();
    if (dragging_ && inertia && dt > 0 && hasPrevious_) {
        Vec2 measured = (now - previous_) / dt;
        // Blends in the new measurement by its share of a tenth of a second, which evens out jerky
        // finger movement: a frame of 0.02 s counts for 0.2. The cap stops longer frames from
        // overshooting the measurement.
        velocity = Vec2::lerp(velocity, measured, std::min(1.0f, dt * 10));
    }
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
    previous_ = now;
    hasPrevious_ = true;
}

ENGINE_REGISTER_COMPONENT(ScrollRect);

}  // namespace engine

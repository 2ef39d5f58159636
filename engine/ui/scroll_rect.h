// ScrollRect: a scroll view. The finger drags `content` inside the viewport; released, the content
// glides on and slows down (inertia), and springs back inside the viewport when it was pulled past
// an edge (elasticity).
//
// Behaviour, per axis that is switched on (`horizontal`, `vertical`):
//   - Dragging (from begin-drag, after the drag threshold): the content follows the finger; with
//     movementType Elastic a pull past an edge gives way less and less (rubber band), with Clamped
//     it stops at the edge, with Unrestricted it goes anywhere.
//   - Each frame after the drag (lateUpdate, real time): Elastic content outside the viewport
//     springs back with a smooth damping of `elasticity` seconds; otherwise, with `inertia`, it
//     moves on at `velocity`, which falls by a factor `decelerationRate` every second and stops
//     below 1 pixel a second. While dragging, `velocity` follows the content's own speed.
//   - The content's extent is its own rectangle (a row layout with a size fitter keeps it around
//     the children); a content smaller than the viewport counts as filling it, from its pivot.
// A finger that goes down on the view stops its glide at once.
// A disabled scroll view takes no drags (they go to whatever is above it) and stops gliding.
#pragma once

#include "engine/core/schema.h"
#include "engine/ui/event_system.h"

namespace engine {

class ScrollRect : public Component, public DragReceiver {
    ENGINE_COMPONENT(ScrollRect)
  public:
    enum MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<Object> content;
    Ref<Object> viewport;  // the visible area; this object when not set
    bool horizontal = true;
    bool vertical = true;
    int movementType = Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vec2 velocity;

    bool dragging() const { return dragging_; }
    Object* viewObject() const;
    // The content's extent and the viewport's, in the viewport's local space.
    Rect contentBounds() const;
    Rect viewBounds() const;
    void stopMovement() { velocity = {}; }

    unsigned pointerHandlers() const override { return kBeginDrag | kDrag | kEndDrag; }
    void onInitializePotentialDrag(PointerEvent&) override { velocity = {}; }
    void onBeginDrag(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;
    void onEndDrag(PointerEvent& e) override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    static void describe(Schema<ScrollRect>& s) {
        s.field("content", &ScrollRect::content)
            .field("viewport", &ScrollRect::viewport)
            .field("horizontal", &ScrollRect::horizontal)
            .field("vertical", &ScrollRect::vertical)
            .field("movementType", &ScrollRect::movementType)
            .field("elasticity", &ScrollRect::elasticity)
            .field("inertia", &ScrollRect::inertia)
            .field("decelerationRate", &ScrollRect::decelerationRate);
    }

  private:
    Vec2 offsetFor(Vec2 delta) const;  // how far the content must move to be back inside
    Vec2 contentPosition() const;      // in the viewport's local space (the content's origin)
    void moveContentTo(Vec2 viewLocal);
    Vec2 pointerInView(Vec2 screen) const;

    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_, previous_;
    bool hasPrevious_ = false;
};

}  // namespace engine

// World-space geometry of the 2D triggers and the overlap tests between them.
//
// A box is the collider's local rectangle carried through its object's whole local-to-world map,
// so it becomes a parallelogram when a parent is rotated and scaled unevenly; four corners describe
// it exactly. A circle stays a circle: its radius is scaled by the larger of the two axis
// stretches of that map (a squashed parent does not make an ellipse). Touching counts as
// overlapping everywhere (a point on an edge is inside, two boxes sharing an edge overlap), so a
// piece resting exactly on the rim of a target is never reported as in and out on alternate steps.
// Meets: Collider2D (builds shapes), the physics world (broad phase on `bounds`, then these tests).
#pragma once

#include "engine/core/math.h"

namespace engine {

struct Shape2D {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 corners[4];   // box: world corners in order around the edge
    Vec2 center;       // box and circle
    float radius = 0;  // circle
    Rect bounds;       // axis-aligned world bounds, for the broad phase
};

// A box of `size` centred on `offset` in the local space that `toWorld` maps to the world.
Shape2D makeBoxShape(const Affine& toWorld, Vec2 offset, Vec2 size);
// A circle of `radius` centred on `offset` in that local space.
Shape2D makeCircleShape(const Affine& toWorld, Vec2 offset, float radius);

bool shapesOverlap(const Shape2D& a, const Shape2D& b);
bool shapeContains(const Shape2D& s, Vec2 point);

}  // namespace engine

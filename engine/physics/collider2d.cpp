/*
 * Answers overlap tests from the shapes at the present transform, and keeps a collider registered
 * with the physics world from onEnable until onDisable.
 */
#include "engine/physics/collider2d.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

bool Collider2D::overlapPoint(Vec2 p) const {
    return shapeContains(worldShape(), p);
}

bool Collider2D::overlaps(const Collider2D& other) const {
    return shapesOverlap(worldShape(), other.worldShape());
}

void Collider2D::onEnable() {
    physics::world2d().join(*this);
}

void Collider2D::onDisable() {
    // A null result means nothing is registered, so there is nothing to leave.
    if (auto* w = world().findService<Physics2DWorld>(Physics2DWorld::kServiceKey)) w->leave(*this);
}

ENGINE_REGISTER_COMPONENT(BoxCollider2D);
ENGINE_REGISTER_COMPONENT(CircleCollider2D);

}  // namespace engine

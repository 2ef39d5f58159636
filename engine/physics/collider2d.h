// 2D colliders: boxes and circles on scene objects, UI objects included.
//
// A collider is given in its object's local units: `offset` from the object's origin (a UI
// object's pivot) and `size` or `radius`. Where it is in the world follows the object's whole
// transform: position, rotation and scale of every parent (see shape2d.h for how a circle takes an
// uneven scale). A collider with `isTrigger` set reports overlaps to the components of both
// objects: onTriggerEnter, onTriggerStay, onTriggerExit (rules in physics_world.h). There is no
// collision response: colliders that are not triggers only answer point queries and stand as the
// "other" side of a trigger.
//
// A collider takes part while it is enabled and its object is active in a live scene; switching it
// off, deactivating its object or destroying it ends its overlaps at once (onTriggerExit).
// Authored fields: "isTrigger", "offset", and "size" (box, default 1 x 1) or "radius" (circle,
// default 0.5). Tags are the objects' own (Object::tag).
// Meets: the physics world (engine/physics/physics_world.h), which steps and queries them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/schema.h"
#include "engine/physics/shape2d.h"

namespace engine {

class Physics2DWorld;

class Collider2D : public Component {
    ENGINE_COMPONENT(Collider2D)
  public:
    bool isTrigger = false;
    Vec2 offset;

    // The collider where it is now, in world space.
    Shape2D worldShape() const { return shapeFor(object().localToWorld()); }
    virtual Shape2D shapeFor(const Affine& toWorld) const = 0;
    bool overlapPoint(Vec2 worldPoint) const;
    // True when both colliders' shapes overlap now (flags and enabled states are not consulted).
    bool overlaps(const Collider2D& other) const;

    void onEnable() override;
    void onDisable() override;

    static void describe(Schema<Collider2D>& s) {
        s.field("isTrigger", &Collider2D::isTrigger).field("offset", &Collider2D::offset);
    }

  private:
    friend class Physics2DWorld;
    unsigned long long serial_ = 0;  // non-zero while registered with the physics world
};

class BoxCollider2D : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
  public:
    Vec2 size{1, 1};

    Shape2D shapeFor(const Affine& toWorld) const override {
        return makeBoxShape(toWorld, offset, size);
    }
    static void describe(Schema<BoxCollider2D>& s) {
        s.base<Collider2D>().field("size", &BoxCollider2D::size);
    }
};

class CircleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
  public:
    float radius = 0.5f;

    Shape2D shapeFor(const Affine& toWorld) const override {
        return makeCircleShape(toWorld, offset, radius);
    }
    static void describe(Schema<CircleCollider2D>& s) {
        s.base<Collider2D>().field("radius", &CircleCollider2D::radius);
    }
};

}  // namespace engine

// The 2D trigger world of one engine World: which colliders overlap, and the trigger callbacks.
//
// Every physics step (World's Physics phase, before the components' fixedUpdate) the world finds
// the overlapping pairs among the colliders that take part (enabled, on active objects of live
// scenes) where at least one of the two is a trigger, and tells the components of both objects:
//   onTriggerEnter(other)  the first step the pair overlaps;
//   onTriggerStay(other)   every later step while it still overlaps (not on the step of Enter:
//                          Enter is that step's news, as in the common engines; the checks that run
//                          "every step while overlapping" simply start one step after the Enter);
//   onTriggerExit(other)   once, the first step it no longer overlaps, or at once when either
//                          collider stops taking part (switched off, object deactivated or
//                          destroyed).
// `other` is the other object's collider. The callbacks go to every enabled component of the two
// objects (the colliders included), the lower-numbered collider's object first.
// Order within a step: exits first, then the pairs in the order their colliders joined (each
// collider is numbered when it is enabled), so a run is the same line for line every time.
// When a collider stops taking part, the other side always hears the exit; its own object hears it
// only when the collider alone was switched off (setEnabled(false)) and the object stays active —
// an object that is going inactive or being destroyed gets no more callbacks.
// Colliders on one object, or on an object and its descendants, never pair: they are one body (a
// piece and the trigger on its child are not news to each other).
//
// Why not Box2D: Debian's Box2D (2.4.1) only makes contacts when one of the two bodies is dynamic,
// and treats sensors as fixtures of simulated bodies. Triggers here are moved by tweens, drags and
// layouts, not by a simulation, so every collider would need a dynamic body with gravity off, a
// contact filter to stop non-trigger pairs from pushing each other, its fixture rebuilt whenever a
// UI rectangle is resized, and its transform pushed in every step; the enter/stay/exit bookkeeping,
// the exits on disable and the deterministic order would still be ours. A sort-and-sweep over the
// world bounds and exact box/circle tests (shape2d.h) give the same answers with far less code.
// Meets: Collider2D (registers itself here), Component's trigger callbacks, World's frame.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collider2d.h"

namespace engine {

class Physics2DWorld {
  public:
    static constexpr const char* kServiceKey = "physics2d";

    Physics2DWorld();  // registers the step with the current World's Physics phase
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    // One physics step: finds the pairs and makes the callbacks (the World calls it).
    void step();

    // Colliders taking part, in the order they joined.
    std::vector<Collider2D*> overlapPoint(Vec2 worldPoint) const;
    // Colliders taking part that overlap `c` now (triggers or not), except `c` and its own body.
    std::vector<Collider2D*> overlapCollider(const Collider2D& c) const;

    // Pairs that have had their Enter and not yet their Exit.
    std::size_t touchingPairs() const { return touching_.size(); }
    std::size_t colliderCount() const { return members_.size(); }

    // Collider2D's onEnable/onDisable.
    void join(Collider2D& c);
    void leave(Collider2D& c);

  private:
    using Key = std::pair<unsigned long long, unsigned long long>;  // lower serial first
    struct Member {
        Ref<Collider2D> collider;
        unsigned long long serial;
    };
    struct Pair {
        Ref<Collider2D> a, b;  // a has the lower serial
        // Which objects have heard the Enter: an object never hears an Exit without its Enter,
        // even when a callback on the other side ends the pair halfway through the Enter.
        bool toldA = false, toldB = false;
    };
    struct Proxy {
        Shape2D shape;
        Collider2D* collider;
        unsigned long long serial;
    };
    struct Order {
        float left;
        unsigned long long serial;
        unsigned index;  // into proxies_
    };
    enum class Callback { Enter, Stay, Exit };
    // Calls `kind` on the components of a's object (toA) and of b's object (toB). An Enter or Stay
    // stops as soon as a callback has ended the pair.
    void tell(Callback kind, const Key& key, Collider2D& a, Collider2D& b, bool toA, bool toB);
    Collider2D* member(unsigned long long serial) const;

    std::vector<Member> members_;  // in joining order
    std::map<Key, Pair> touching_;
    std::vector<Proxy> proxies_;  // scratch of step(), kept to avoid reallocating each step
    std::vector<Order> order_;
    std::vector<Key> found_;
    unsigned long long nextSerial_ = 1;
};

namespace physics {

// The current World's trigger world (made on first use).
Physics2DWorld& world2d();
// Every collider taking part that contains the point, in joining order.
std::vector<Collider2D*> overlapPoint(Vec2 worldPoint);
// Every collider taking part that overlaps `c` now, except `c` and colliders of its own body.
std::vector<Collider2D*> overlapCollider(const Collider2D& c);

}  // namespace physics

}  // namespace engine

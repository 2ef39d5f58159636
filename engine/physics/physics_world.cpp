/*
 * Works out which colliders overlap in each physics step and turns the changes into enter, stay
 * and exit callbacks. Registered colliders sit in a list ordered by serial; step() measures their
 * shapes, collects the overlapping pairs and compares them with touching_, the pairs known from
 * before. Exits are told first, then enters and stays in key order. A callback may switch a
 * collider off and so run leave() in the middle of a step, which is why pairs are copied before
 * telling and colliders are found again by serial.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Colliders of one object, or of an object and one of its descendants, are parts of one thing.
bool sameBody(const Collider2D& a, const Collider2D& b) {
    const Object* oa = a.gameObject();
    const Object* ob = b.gameObject();
    return oa->isChildOf(ob) || ob->isChildOf(oa);
}

const char* callbackName(int kind) {
    static const char* names[] = {"onTriggerEnter", "onTriggerStay", "onTriggerExit"};
    return names[kind];
}

}  // namespace

// ---- Physics2DWorld
// ------------------------------------------------------------------------------

Physics2DWorld::Physics2DWorld() {
    // The service lives exactly as long as its World, and so does the system.
    World::current().addSystem(Phase::Physics, [this] { step(); });
}

void Physics2DWorld::join(Collider2D& c) {
    if (c.serial_) return;
    // A collider that leaves and joins again gets a new, higher serial, so keys from its earlier
    // membership no longer find it.
    c.serial_ = nextSerial_++;
    members_.push_back({Ref<Collider2D>(&c), c.serial_});
}

Collider2D* Physics2DWorld::member(unsigned long long serial) const {
    // Serials only grow and leaving keeps the order, so members_ stays sorted by serial.
    auto it = std::lower_bound(members_.begin(), members_.end(), serial,
                               [](const Member& m, unsigned long long s) { return m.serial < s; });
    return (it != members_.end() && it->serial == serial) ? it->collider.get() : nullptr;
}

void Physics2DWorld::leave(Collider2D& c) {
    unsigned long long serial = c.serial_;
    if (!serial) return;
    // Cleared before any callback runs, so a nested leave() of this collider returns at once.
    c.serial_ = 0;
    auto it = std::lower_bound(members_.begin(), members_.end(), serial,
                               [](const Member& m, unsigned long long s) { return m.serial < s; });
    if (it != members_.end() && it->serial == serial) members_.erase(it);

    // Switched off on its own: its object is still there to hear the news.
    bool ownSideHears = !c.enabled() && c.gameObject()->activeInHierarchy();
    // Copied out first, because the Exit callbacks below may change touching_ while it would still
    // be iterated.
    std::vector<std::pair<Key, Pair>> ended;
    for (auto& [key, pair] : touching_)
        if (key.first == serial || key.second == serial) ended.emplace_back(key, pair);
    for (auto& [key, pair] : ended) {
        touching_.erase(key);
        Collider2D* a = pair.a.get();
        Collider2D* b = pair.b.get();
        if (!a || !b) continue;
        bool cIsA = key.first == serial;
        // A side hears Exit only if it was told of the Enter; the leaving side must also pass
        // ownSideHears.
        tell(Callback::Exit, key, *a, *b, pair.toldA && (cIsA ? ownSideHears : true),
             pair.toldB && (cIsA ? true : ownSideHears));
    }
}

void Physics2DWorld::tell(Callback kind, const Key& key, Collider2D& a, Collider2D& b, bool toA,
                          bool toB) {
    Ref<Collider2D> ra(&a), rb(&b);
    auto pairGone = [&] {
        if (!ra || !rb) return true;
        // An Exit's key is erased before tell() is called, so only Enter and Stay can take a
        // missing key as a sign that the pair ended.
        return kind != Callback::Exit && touching_.find(key) == touching_.end();
    };
    auto callAll = [&](Object& target, Collider2D& other) {
        Ref<Object> keep(&target);
        // The count is taken once, so components that a callback appends are not called in this
        // round.
        size_t n = target.components().size();
        for (size_t i = 0; i < n && i < target.components().size(); ++i) {
            if (!keep || pairGone()) return;
            Component* c = target.components()[i].get();
            if (c->state().destroyed || !c->state().enabledState || !c->isActiveAndEnabled())
                continue;
            // Two pointers: small enough for std::function to keep without allocating.
            struct Call {
                Callback kind;
                Collider2D* other;
            } call{kind, &other};
            World::guarded(callbackName(static_cast<int>(kind)), c, [c, k = &call] {
                switch (k->kind) {
                    case Callback::Enter:
                        c->onTriggerEnter(*k->other);
                        break;
                    case Callback::Stay:
                        c->onTriggerStay(*k->other);
                        break;
                    case Callback::Exit:
                        c->onTriggerExit(*k->other);
                        break;
                }
            });
        }
    };
    // Marked before the side's callbacks run, so a leave() from inside them knows who has heard
    // the Enter. Example: for key (3, 7), side a's Enter handler disables collider 7; toldA is
    // true and toldB false, so leave() sends Exit to a alone, and pairGone() then keeps the Enter
    // from b.
    auto markTold = [&](bool sideA) {
        if (kind != Callback::Enter) return;
        auto it = touching_.find(key);
        if (it != touching_.end()) (sideA ? it->second.toldA : it->second.toldB) = true;
    };
    if (toA) {
        markTold(true);
        callAll(a.object(), b);
    }
    if (toB && !pairGone()) {
        markTold(false);
        callAll(b.object(), a);
    }
}

void Physics2DWorld::step() {
    // Siblings share their parent's world map (a row of pieces, a set of targets): reusing it for
    // consecutive colliders saves walking the same chain of rect transforms again and again.
    const Object* lastParent = nullptr;
    Affine parentToWorld;
    proxies_.clear();
    order_.clear();
    for (const Member& m : members_) {
        Collider2D* c = m.collider.get();
        if (!c) continue;
        const Object* o = c->gameObject();
        const Object* parent = o->parent();
        if (!parent) {
            parentToWorld = Affine{};
        } else if (parent != lastParent) {
            parentToWorld = parent->localToWorld();
        }
        // A root object sets this to null, so the next object with a parent computes its map
        // afresh.
        lastParent = parent;
        Shape2D shape = c->shapeFor(parentToWorld * o->localMatrix());
        // Only these small records are sorted; the index leads back to the proxy, which stays in
        // place.
        order_.push_back({shape.bounds.x, m.serial, static_cast<unsigned>(proxies_.size())});
        proxies_.push_back({shape, c, m.serial});
    }

    // Broad phase: sort by the left edge, then every pair whose x ranges meet is a candidate.
    std::sort(order_.begin(), order_.end(), [](const Order& p, const Order& q) {
        // The serial breaks ties, so equal left edges still give a fixed order.
        return p.left != q.left ? p.left < q.left : p.serial < q.serial;
    });
    found_.clear();
    for (size_t i = 0; i < order_.size(); ++i) {
        const Proxy& p = proxies_[order_[i].index];
        const Rect& pb = p.shape.bounds;
        float right = pb.x + pb.w;
        // Left edges ascend, so the first one beyond `right` ends the search. With p spanning x 0
        // to 2 and later left edges at 1, 2 and 2.5, the first two are candidates and 2.5 stops
        // the loop.
        for (size_t j = i + 1; j < order_.size() && order_[j].left <= right; ++j) {
            const Proxy& q = proxies_[order_[j].index];
            const Rect& qb = q.shape.bounds;
            if (pb.y > qb.y + qb.h || qb.y > pb.y + pb.h) continue;
            if (!p.collider->isTrigger && !q.collider->isTrigger) continue;
            if (sameBody(*p.collider, *q.collider)) continue;
            if (!shapesOverlap(p.shape, q.shape)) continue;
            // The lower serial goes first, so a pair has one key whichever collider lies further
            // left: 7 and 3 give (3, 7) either way. The first serial is side a in the callbacks.
            found_.push_back(std::minmax(p.serial, q.serial));
        }
    }
    // binary_search below needs this order, and it makes callbacks follow serials instead of
    // positions.
    std::sort(found_.begin(), found_.end());
    const std::vector<Key>& found = found_;

    // Besides colliders that moved apart, this catches pairs that still overlap but no longer
    // include a trigger.
    std::vector<std::pair<Key, Pair>> ended;
    for (auto& [key, pair] : touching_)
        if (!std::binary_search(found.begin(), found.end(), key)) ended.emplace_back(key, pair);
    for (auto& [key, pair] : ended) {
        touching_.erase(key);
        Collider2D* a = pair.a.get();
        Collider2D* b = pair.b.get();
        if (a && b) tell(Callback::Exit, key, *a, *b, pair.toldA, pair.toldB);
    }

    for (const Key& key : found) {
        // A callback earlier in this step may have switched one of the two off.
        Collider2D* a = member(key.first);
        // The pointers in proxies_ were taken before any callback ran, so both sides are looked up
        // again; null means that the collider has left or is gone.
        Collider2D* b = member(key.second);
        if (!a || !b) continue;
        if (touching_.count(key)) {
            tell(Callback::Stay, key, *a, *b, true, true);
        } else {
            // Stored before telling, since tell() treats an Enter without its key as ended and
            // keeps the told flags in this entry.
            touching_.emplace(key, Pair{Ref<Collider2D>(a), Ref<Collider2D>(b)});
            tell(Callback::Enter, key, *a, *b, true, true);
        }
    }
}

std::vector<Collider2D*> Physics2DWorld::overlapPoint(Vec2 p) const {
    std::vector<Collider2D*> out;
    // Tests present transforms, not the shapes of the last step, and includes colliders that are
    // not triggers; results come in joining order.
    for (const Member& m : members_)
        if (Collider2D* c = m.collider.get(); c && c->overlapPoint(p)) out.push_back(c);
    return out;
}

std::vector<Collider2D*> Physics2DWorld::overlapCollider(const Collider2D& c) const {
    std::vector<Collider2D*> out;
    Shape2D mine = c.worldShape();
    for (const Member& m : members_) {
        Collider2D* o = m.collider.get();
        // Colliders on the same object, its ancestors or its descendants are left out, as in
        // step().
        if (!o || o == &c || sameBody(c, *o)) continue;
        if (shapesOverlap(mine, o->worldShape())) out.push_back(o);
    }
    return out;
}

namespace physics {

Physics2DWorld& world2d() {
    return world().service<Physics2DWorld>(Physics2DWorld::kServiceKey);
}

std::vector<Collider2D*> overlapPoint(Vec2 p) {
    auto* w = world().findService<Physics2DWorld>(Physics2DWorld::kServiceKey);
    // Without a physics world no collider has joined, so the answer is empty.
    return w ? w->overlapPoint(p) : std::vector<Collider2D*>{};
}

std::vector<Collider2D*> overlapCollider(const Collider2D& c) {
    auto* w = world().findService<Physics2DWorld>(Physics2DWorld::kServiceKey);
    return w ? w->overlapCollider(c) : std::vector<Collider2D*>{};
}

}  // namespace physics

}  // namespace engine

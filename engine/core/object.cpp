/*
 * Keeps a tree of named objects with 2D transforms and components. Ownership sits in unique_ptr
 * lists, a parent's children_ or, for a root, the scene's root list, while parent_ and scene_ are
 * plain back pointers. An object enters the tree through adopt and leaves its list through detach;
 * a move must then bring scene_ up to date down the whole subtree before the world is told to wake
 * or sleep it. World position, rotation and scale are computed on request by walking up the
 * parents, with nothing cached.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/schema.h"
#include "engine/core/world.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)) {}
Object::~Object() = default;

bool Object::isLive() const {
    return scene_ && scene_->live() && !destroyed_;
}

Object* Object::create(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(std::move(name));
    Scene* scene = parent ? parent->scene_ : world().scenes().activeScene();
    return adopt(std::move(obj), parent, scene);
}

// `scene` counts only for a root: under a parent the parent's scene wins, even when it is null,
// which keeps a tree under construction dormant. A root given no scene goes to the persistent one.
// Scene and active flags must be set before the liveness test, which reads them.
Object* Object::adopt(std::unique_ptr<Object> obj, Object* parent, Scene* scene) {
    Object* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
        scene = parent->scene_;
    } else {
        if (!scene) scene = &world().scenes().persistentScene();
        raw->parent_ = nullptr;
        scene->mutableRoots().push_back(std::move(obj));
    }
    raw->setSceneRecursive(scene);
    bool parentActive = parent ? parent->activeInHierarchy_ : true;
    raw->refreshActive(parentActive);
    if (raw->isLive() && raw->activeInHierarchy_) world().wake(*raw);
    return raw;
}

// Returns null when no list holds this object, for example a clone still owned by a local
// unique_ptr. scene_ and activeInHierarchy_ keep their old values, so the caller has to update
// them after placing the object.
std::unique_ptr<Object> Object::detach() {
    std::vector<std::unique_ptr<Object>>* list =
        parent_ ? &parent_->children_ : (scene_ ? &scene_->mutableRoots() : nullptr);
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    // The owner is moved out first, so erase drops an empty pointer instead of deleting this
    // object.
    std::unique_ptr<Object> self = std::move(*it);
    list->erase(it);
    parent_ = nullptr;
    return self;
}

void Object::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->setSceneRecursive(s);
}

// Sets flags only; callers send wake or sleep themselves. Each descendant keeps its own
// activeSelf_, so a child switched off stays off when its parent comes back on.
void Object::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    activeInHierarchy_ = now;
    for (auto& c : children_) c->refreshActive(now);
}

void Object::setActive(bool on) {
    if (destroyed_ || activeSelf_ == on) return;
    // The old effective state is saved because switching activeSelf_ on under an inactive parent
    // has no effect yet: activeInHierarchy_ stays false and no wake is sent.
    bool was = activeInHierarchy_;
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (!isLive() || was == activeInHierarchy_) return;
    if (activeInHierarchy_)
        world().wake(*this);
    else
        world().sleep(*this);
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void Object::setParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent_ && (newParent || scene_)) return;
    // isChildOf counts the object itself, so this also refuses parenting an object to itself. A
    // cycle would make the upward walks over parent_ endless.
    if (newParent && newParent->isChildOf(this)) {
        logLine("setParent: cannot put " + name_ + " under its own descendant " + newParent->name_);
        return;
    }
    // World values have to be read while the old parent chain is still in place; the wake or sleep
    // choice at the end likewise needs the old flags.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();
    bool wasActive = activeInHierarchy_;
    bool wasLive = isLive();
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    auto self = detach();
    if (!self) return;
    Object* raw = self.get();
    if (newParent) {
        raw->parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        targetScene->mutableRoots().push_back(std::move(self));
    }
    setSceneRecursive(targetScene);
    refreshActive(newParent ? newParent->activeInHierarchy_ : true);
    if (worldPositionStays) {
        float parentRot = parent_ ? parent_->rotation() : 0;
        Vec2 parentScale = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        // Local values are solved against the new parent: world rotation 90 under 30 gives 60, and
        // world scale 2 under a parent scaled 4 gives 0.5. A zero parent scale cannot be divided
        // out, so that axis keeps its local scale.
        localEuler_.z = worldRot - parentRot;
        if (parentScale.x != 0) localScale_.x = worldScale.x / parentScale.x;
        if (parentScale.y != 0) localScale_.y = worldScale.y / parentScale.y;
        setPosition(worldPos);
    }
    bool nowLive = isLive();
    // Wake goes out only if the object was not both live and active before, so a move between two
    // active parents in live scenes sends nothing.
    if (nowLive && activeInHierarchy_ && (!wasLive || !wasActive))
        world().wake(*this);
    else if (wasLive && wasActive && nowLive && !activeInHierarchy_)
        world().sleep(*this);
}

Object* Object::child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)].get();
}

// Takes the first undestroyed child of each name and does not go back: with two children named A,
// where only the second has B, "A/B" gives null. A trailing slash is accepted, so "A/" finds A. An
// empty path gives null, since the search never leaves this object.
Object* Object::find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : cur->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Object*>(cur);
}

int Object::siblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots() : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

// `index` is the final position: in A B C D, moving A to 2 first leaves B C D, then inserts before
// D, giving B C A D. Out-of-range values are clamped, and the empty-list return keeps clamp's
// upper bound from falling below its lower one.
void Object::setSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->mutableRoots() : nullptr);
    if (!list || list->empty()) return;
    int cur = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (cur == index) return;
    auto self = std::move((*list)[static_cast<size_t>(cur)]);
    list->erase(list->begin() + cur);
    list->insert(list->begin() + index, std::move(self));
}

void Object::setAsLastSibling() {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->mutableRoots() : nullptr);
    if (list) setSiblingIndex(static_cast<int>(list->size()) - 1);
}

bool Object::isChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::string Object::path() const {
    std::string p = name_;
    for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

// ---- Transform ---------------------------------------------------------------------------------

Vec2 Object::parentSize() const {
    if (parent_ && parent_->rect_) return parent_->rectSize();
    return {};
}

// The point in parent space from which anchoredPosition is measured; rect_ must exist. For a
// parent of 200 by 100 with a centred pivot, parentMin is (-100, -50), and anchors both at (1, 1)
// then give (100, 50), the opposite corner.
Vec2 Object::anchorReference() const {
    Vec2 ps = parentSize();
    Vec2 ppivot = (parent_ && parent_->rect_) ? parent_->rect_->pivot : Vec2{0.5f, 0.5f};
    Vec2 parentMin = -Vec2::scale(ppivot, ps);
    Vec2 anchor{lerpf(rect_->anchorMin.x, rect_->anchorMax.x, rect_->pivot.x),
                lerpf(rect_->anchorMin.y, rect_->anchorMax.y, rect_->pivot.y)};
    return parentMin + Vec2::scale(ps, anchor);
}

Vec3 Object::localPosition() const {
    if (!rect_) return localPos_;
    Vec2 p = anchorReference() + rect_->anchoredPosition;
    return {p.x, p.y, localPos_.z};
}

// For a rect object x and y are stored as an offset from the anchors, so localPos_ receives only
// z.
void Object::setLocalPosition(Vec3 p) {
    if (!rect_) {
        localPos_ = p;
        return;
    }
    rect_->anchoredPosition = p.xy() - anchorReference();
    localPos_.z = p.z;
}

Affine Object::localMatrix() const {
    return Affine::trs(localPosition().xy(), localEuler_.z, localScale_.xy());
}

// Each parent matrix is multiplied on the left, so a point passes through the object's own
// transform first and the root's last.
Affine Object::localToWorld() const {
    Affine m = localMatrix();
    for (const Object* o = parent_; o; o = o->parent_) m = o->localMatrix() * m;
    return m;
}

Vec3 Object::position() const {
    Vec2 p = localToWorld().apply({0, 0});
    float z = localPos_.z;
    for (const Object* o = parent_; o; o = o->parent_) z += o->localPos_.z;
    return {p.x, p.y, z};
}

// Depth is kept out of the matrices and simply adds up along the chain, unscaled: world z 5 under
// parents at 1 and 2 stores a local z of 2.
void Object::setPosition(Vec3 p) {
    Vec2 local = parent_ ? parent_->localToWorld().inverse().apply(p.xy()) : p.xy();
    float pz = 0;
    for (const Object* o = parent_; o; o = o->parent_) pz += o->localPos_.z;
    setLocalPosition({local.x, local.y, p.z - pz});
}

float Object::rotation() const {
    float r = 0;
    for (const Object* o = this; o; o = o->parent_) r += o->localEuler_.z;
    return r;
}

// A per-axis product that takes no account of rotations along the chain.
Vec2 Object::lossyScale() const {
    Vec2 s{1, 1};
    for (const Object* o = this; o; o = o->parent_) s = Vec2::scale(s, o->localScale_.xy());
    return s;
}

Vec3 Object::transformPoint(Vec3 local) const {
    Vec2 p = localToWorld().apply(local.xy());
    return {p.x, p.y, position().z + local.z};
}

Vec3 Object::inverseTransformPoint(Vec3 w) const {
    Vec2 p = worldToLocal().apply(w.xy());
    return {p.x, p.y, w.z - position().z};
}

// Turning a plain object into a rect keeps it in place: anchoredPosition becomes the old local
// position minus the anchor reference. rect_ must be created before anchorReference is called, as
// that reads its anchors and pivot.
RectData& Object::rect() {
    if (!rect_) {
        Vec3 lp = localPos_;
        rect_ = std::make_unique<RectData>();
        rect_->anchoredPosition = {};
        rect_->anchoredPosition = lp.xy() - anchorReference();
    }
    return *rect_;
}

void Object::setAnchoredPosition(Vec2 p) {
    rect().anchoredPosition = p;
}

// Recurses upward through parentSize until a parent without a rect. Parent width 200, anchors 0 to
// 1 and sizeDelta -20 give 180; with equal anchors the size is just sizeDelta.
Vec2 Object::rectSize() const {
    if (!rect_) return {};
    Vec2 span = rect_->anchorMax - rect_->anchorMin;
    return Vec2::scale(parentSize(), span) + rect_->sizeDelta;
}

Rect Object::localRect() const {
    Vec2 s = rectSize();
    Vec2 pv = rect_ ? rect_->pivot : Vec2{0.5f, 0.5f};
    return {-pv.x * s.x, -pv.y * s.y, s.x, s.y};
}

// All four corners are transformed because rotation can make any of them the extreme one. Without
// a rect the size is zero and the corners collapse to the object's position.
Rect Object::worldBounds() const {
    Rect lr = localRect();
    Affine m = localToWorld();
    Vec2 c[4] = {m.apply({lr.x, lr.y}), m.apply({lr.x + lr.w, lr.y}), m.apply({lr.x, lr.y + lr.h}),
                 m.apply({lr.x + lr.w, lr.y + lr.h})};
    return Rect::bounding(c);
}

// ---- Components --------------------------------------------------------------------------------

void Object::attachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The component is bound to its object before the world hears of it. If the object is not
    // live, the world is not told here.
    raw->bindObject(this);
    components_.push_back(std::move(c));
    if (isLive()) world().componentAttached(raw);
}

Component* Object::addComponent(const ComponentType& type) {
    if (!type.factory) {
        logLine("cannot add component " + type.name + ": it is abstract");
        return nullptr;
    }
    auto c = type.factory();
    Component* raw = c.get();
    attachComponent(std::move(c));
    return raw;
}

void Object::markDestroyedRecursive() {
    // destroyed_ goes first, so isLive is already false while components and children are marked.
    // endLife comes last: until then a Ref to this object still resolves. No memory is freed here.
    destroyed_ = true;
    for (auto& c : components_)
        if (!c->state().destroyed) c->markDestroyed();
    for (auto& ch : children_) ch->markDestroyedRecursive();
    endLife();
}

void Object::releaseDestroyedComponents(std::vector<std::unique_ptr<Component>>& grave) {
    // A stable partition keeps the surviving components in order, which decides the first match in
    // getComponent. The tail is moved into the grave before erase, so erase deletes no component.
    auto kept = std::stable_partition(components_.begin(), components_.end(),
                                      [](const auto& c) { return !c->state().destroyed; });
    std::move(kept, components_.end(), std::back_inserter(grave));
    components_.erase(kept, components_.end());
}

// ---- Creation helpers
// ----------------------------------------------------------------------------

namespace {
struct ClonePair {
    const Component* src;
    Component* dst;
};

// First pass of a clone: builds objects and factory-made components and records the pairs, without
// copying component fields. Destroyed children and components, and types without a factory, are
// left out and get no map entry. The new tree has no scene, so neither setActive nor adopt wakes
// it.
std::unique_ptr<Object> cloneTree(const Object& src, CloneMap& map, std::vector<ClonePair>& comps) {
    auto o = std::make_unique<Object>(src.name());
    o->setTag(src.tag());
    if (src.hasRect()) o->rect() = *src.rectData();
    // The raw setter matters for rect objects, where setLocalPosition would overwrite the
    // anchoredPosition just copied.
    o->setRawLocalPosition(src.rawLocalPosition());
    o->setLocalScale(src.localScale());
    o->setLocalEuler(src.localEuler());
    if (!src.activeSelf()) o->setActive(false);
    map.add(&src, o.get());
    for (auto& c : src.components()) {
        if (c->state().destroyed) continue;
        const ComponentType& t = c->type();
        if (!t.factory) continue;
        auto nc = t.factory();
        nc->setEnabledRaw(c->enabled());
        map.add(c.get(), nc.get());
        comps.push_back({c.get(), nc.get()});
        o->attachComponent(std::move(nc));
    }
    for (auto& ch : src.children()) {
        if (ch->destroyed()) continue;
        auto copy = cloneTree(*ch, map, comps);
        Object::adopt(std::move(copy), o.get(), nullptr);
    }
    return o;
}
}  // namespace

std::unique_ptr<Object> Object::cloneDetached(const Object& original) {
    CloneMap map;
    std::vector<ClonePair> comps;
    auto root = cloneTree(original, map, comps);
    // Fields are copied only once the map is complete, since a field may refer to an object or
    // component that comes later in the tree.
    for (auto& p : comps) {
        const ComponentType& t = p.src->type();
        detail::copyFields(t.fields, t.cast(const_cast<Component*>(p.src)), t.cast(p.dst), map);
    }
    return root;
}

Object* Object::instantiate(const Object& original, Object* parent) {
    auto root = cloneDetached(original);
    root->setName(original.name() + "(Clone)");
    Scene* scene = parent ? parent->scene() : world().scenes().activeScene();
    // Adopting last means that any wake reaches a clone whose fields are already filled in.
    return adopt(std::move(root), parent, scene);
}

void Object::destroy(Object* obj, double delay) {
    if (obj && !obj->destroyed_) world().destroyLater(obj, delay);
}

void Object::destroy(Component* comp) {
    if (comp && !comp->state().destroyed) world().destroyLater(comp);
}

void Object::destroyImmediate(Object* obj) {
    if (obj && !obj->destroyed_) world().destroyNow(obj);
}

void Object::dontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    Object* r = obj->root();
    Scene& persistent = world().scenes().persistentScene();
    if (r->scene_ == &persistent) return;
    // Read before the move, because scene_ changes with it; a tree that was already live is not
    // woken again. Active flags need no refresh, as a root has no parent before or after.
    bool wasLive = r->isLive();
    auto self = r->detach();
    if (!self) return;
    persistent.mutableRoots().push_back(std::move(self));
    r->setSceneRecursive(&persistent);
    if (!wasLive && r->activeInHierarchy_) world().wake(*r);
}

}  // namespace engine

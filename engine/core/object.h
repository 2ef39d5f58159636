// Scene objects: name, tag, activation, hierarchy, transform, optional rect transform, components.
//
// Transform rules (2D): the local-to-parent map is translate(localPosition) * rotate(z) * scale.
// Rect transform (UI objects): the position is given by anchors and an anchored position relative
// to the parent's rectangle, and the size by the anchors and a size delta:
//   size        = parentSize * (anchorMax - anchorMin) + sizeDelta
//   localPos.xy = parentRectMin + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
// where parentRectMin = -parentPivot * parentSize (a parent without a rect counts as size 0).
// The object's own rectangle in local space has its pivot at the origin.
//
// Hierarchy order (finding, printing, drawing) is depth first, children in sibling order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Scene;
class ComponentType;

struct RectData {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
};

class Object : public Lifetime {
  public:
    explicit Object(std::string name = "Object");
    ~Object() override;

    // --- Creation and destruction -------------------------------------------------------------
    // A new object under `parent`, or a root of the active scene.
    static Object* create(std::string name, Object* parent = nullptr);
    // A deep copy of `original` (its components' authored fields, its children); references that
    // point inside the original point into the copy. The copy's name gets "(Clone)" appended.
    // Placed under `parent`, or as a root of the active scene; it keeps the original's local
    // transform.
    static Object* instantiate(const Object& original, Object* parent = nullptr);
    // The same deep copy, detached and dormant (no callbacks, no "(Clone)"), for loaders.
    static std::unique_ptr<Object> cloneDetached(const Object& original);
    // Destroy at the end of the frame (or after `delay` scaled seconds).
    static void destroy(Object* obj, double delay = 0);
    static void destroy(Component* comp);
    // Destroy now: callbacks run and every Ref reads absent at once (memory is freed at frame end).
    static void destroyImmediate(Object* obj);
    // Moves a root (or the root above `obj`) into the persistent scene, which is never unloaded.
    static void dontDestroyOnLoad(Object* obj);

    // --- Identity ---------------------------------------------------------------------------
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Scene* scene() const { return scene_; }
    bool isLive() const;  // in a loaded, activated scene (callbacks run)

    // --- Hierarchy --------------------------------------------------------------------------
    Object* parent() const { return parent_; }
    Object* root();
    // Reparent (nullptr: root of this object's scene). With worldPositionStays the world position,
    // rotation and scale are kept; otherwise the local values are kept.
    void setParent(Object* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Object* child(int i) const;
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    // A child by name, or a path "A/B/C" of child names below this object; inactive ones included.
    Object* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const Object* ancestor) const;  // true for the object itself too
    std::string path() const;                      // "Root/Child/..." within its scene

    // --- Transform --------------------------------------------------------------------------
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Vec3 position() const;  // world
    void setPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEuler() const { return localEuler_; }  // degrees; z turns in the 2D plane
    void setLocalEuler(Vec3 e) { localEuler_ = e; }
    float rotation() const;  // world z rotation in degrees
    Vec2 lossyScale() const;
    Affine localMatrix() const;
    Affine localToWorld() const;
    Affine worldToLocal() const { return localToWorld().inverse(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // --- Rect transform ---------------------------------------------------------------------
    bool hasRect() const { return rect_ != nullptr; }
    RectData& rect();  // makes this a rect object if it is not one yet
    const RectData* rectData() const { return rect_.get(); }
    Vec2 anchoredPosition() const { return rect_ ? rect_->anchoredPosition : localPos_.xy(); }
    void setAnchoredPosition(Vec2 p);
    Vec2 sizeDelta() const { return rect_ ? rect_->sizeDelta : Vec2{}; }
    void setSizeDelta(Vec2 s) { rect().sizeDelta = s; }
    Vec2 rectSize() const;     // the computed size
    Rect localRect() const;    // in local space, pivot at the origin
    Rect worldBounds() const;  // axis-aligned bounds of the rectangle's corners in world space

    // --- Components -------------------------------------------------------------------------
    template <class T>
    T* addComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        attachComponent(std::move(c));
        return raw;
    }
    Component* addComponent(const ComponentType& type);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->state().destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->state().destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // --- Engine internals -------------------------------------------------------------------
    void attachComponent(std::unique_ptr<Component> c);
    // Adds a detached object as the last child (or as a root of `scene` when parent is null).
    static Object* adopt(std::unique_ptr<Object> obj, Object* parent, Scene* scene);
    std::unique_ptr<Object> detach();
    void setSceneRecursive(Scene* s);
    void refreshActive(bool parentActive);  // recomputes activeInHierarchy, runs callbacks
    bool destroyed() const { return destroyed_; }
    void markDestroyedRecursive();
    // Moves this object's destroyed components out of its list (into `grave`, to be freed).
    void releaseDestroyedComponents(std::vector<std::unique_ptr<Component>>& grave);
    void setRawLocalPosition(Vec3 p) { localPos_ = p; }
    Vec3 rawLocalPosition() const { return localPos_; }

  private:
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }
    Vec2 parentSize() const;
    Vec2 anchorReference() const;

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_;  // for rect objects: anchored position (x, y) and z
    Vec3 localScale_{1, 1, 1};
    Vec3 localEuler_;
    std::unique_ptr<RectData> rect_;
};

}  // namespace engine

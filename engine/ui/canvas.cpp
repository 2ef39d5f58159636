/*
 * Fits root canvases to the screen, converts between world, screen and local coordinates, and
 * walks the UI tree for drawing and for hit tests. Both walks start from the canvases that the
 * event system holds, so a canvas takes part only between onEnable and onDisable. Root lookup
 * decides the camera, and the camera decides every conversion, with a null camera meaning that
 * world positions already are pixels. Positions are right only after the root has been fitted,
 * which is why hit tests and corner queries fit it first.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// Looks at the component's own enabled flag only; whether the object is active is left to the
// callers.
Canvas* enabledCanvasOn(const Object& o) {
    for (auto& c : o.components()) {
        if (c->state().destroyed || !c->enabled()) continue;
        if (auto* cv = dynamic_cast<Canvas*>(c.get())) return cv;
    }
    return nullptr;
}

// How a root canvas (or the main camera, for objects on no canvas) maps world to screen.
struct Space {
    const Camera* camera = nullptr;  // null: world positions are screen pixels
    Vec2 toScreen(Vec2 w) const { return camera ? camera->worldToScreen(w) : w; }
    Vec3 toWorld(Vec2 s) const { return camera ? camera->screenToWorld(s) : Vec3(s); }
};

// An overlay root gives a null camera, which makes both conversions pass numbers through. The main
// camera is used only when no enabled canvas is on or above the object.
Space spaceOf(const Object& o) {
    if (Canvas* root = ui::rootCanvasOf(o)) return {root->renderCamera()};
    return {Camera::main()};
}

// Each corner is transformed on its own, so a rotated object keeps its true shape. The corners
// must go round the perimeter in order, since quadContains treats neighbours in the array as
// edges.
void corners(const Object& o, const Space& space, Vec2 out[4]) {
    Rect lr = o.localRect();
    Affine m = o.localToWorld();
    out[0] = space.toScreen(m.apply({lr.x, lr.y}));
    out[1] = space.toScreen(m.apply({lr.x + lr.w, lr.y}));
    out[2] = space.toScreen(m.apply({lr.x + lr.w, lr.y + lr.h}));
    out[3] = space.toScreen(m.apply({lr.x, lr.y + lr.h}));
}

// Positive when p lies left of the line from a to b, negative when right of it, zero on it.
float cross(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Inside the (convex) quad, edges included; a quad squashed flat (scale 0) contains nothing.
bool quadContains(const Vec2 q[4], Vec2 p) {
    // Sums the two triangles' signed areas, each doubled: a 2 by 1 rectangle gives 2 + 2 = 4.
    // Without this test a collapsed quad would give zero for every edge and so seem to contain any
    // point.
    float area = cross(q[0], q[1], q[2]) + cross(q[0], q[2], q[3]);
    if (std::fabs(area) < 1e-6f) return false;
    bool anyNeg = false, anyPos = false;
    for (int i = 0; i < 4; ++i) {
        float c = cross(q[i], q[(i + 1) % 4], p);
        if (c < -1e-4f) anyNeg = true;
        if (c > 1e-4f) anyPos = true;
    }
    // Inside means that no two edges disagree on the side. Accepting either sign lets a mirrored
    // quad (negative scale), whose corners run the other way round, still be hit.
    return !(anyNeg && anyPos);
}

// The position of an object in hierarchy order: its scene's place, then sibling indices.
std::vector<int> hierarchyKey(const Object& o) {
    // Filled from the object upwards and then reversed, so the scene comes first. Sibling 0 under
    // a root object with index 2 in scene 1 collects 0, 2, 1 and becomes {1, 2, 0}. Compared as
    // vectors, a parent's key is a prefix of its child's and sorts before it.
    std::vector<int> key;
    for (const Object* p = &o; p; p = p->parent()) key.push_back(p->siblingIndex());
    int sceneIndex = 0;
    auto scenes = world().scenes().hierarchyOrder();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == o.scene()) sceneIndex = static_cast<int>(i);
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

const ComponentType& canvasType() {
    return componentType<Canvas>();
}
const ComponentType& raycasterType() {
    return componentType<GraphicRaycaster>();
}

// Takes two passes over the components: a disabled nested canvas may come after a graphic in the
// list, and it has to stop the walk before that graphic is passed to fn.
void drawWalk(Object& o, Canvas& root, bool isRoot,
              const std::function<void(Graphic&, Canvas&)>& fn) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
        if (c->state().destroyed) continue;
        if (!isRoot && &c->type() == &canvasType() && !c->enabled())
            return;  // a disabled canvas hides its tree
    }
    for (auto& c : o.components()) {
        if (c->state().destroyed || !c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) fn(*g, root);
    }
    for (auto& ch : o.children()) drawWalk(*ch, root, false, fn);
}

// Topmost first: later children before earlier ones, children before their parent.
bool hitWalk(Object& o, const Space& space, Vec2 p, bool hittable, bool isRoot,
             std::vector<Graphic*>* all, Graphic*& best) {
    if (o.destroyed() || !o.activeInHierarchy()) return false;
    Graphic* graphics[4];
    int ng = 0;
    for (auto& c : o.components()) {
        if (c->state().destroyed) continue;
        const ComponentType* t = &c->type();
        if (t == &canvasType()) {
            if (!c->enabled() && !isRoot) return false;
        } else if (t == &raycasterType()) {
            // Replaces the setting inherited from above, for this object and for everything below
            // it until another raycaster is met.
            hittable = c->enabled();
        } else if (c->enabled() && ng < 4) {
            if (auto* g = dynamic_cast<Graphic*>(c.get())) graphics[ng++] = g;
        }
    }
    // Children are walked even when hittable is false, because a nested canvas may carry an
    // enabled raycaster of its own.
    auto& kids = o.children();
    for (size_t i = kids.size(); i-- > 0;)
        if (hitWalk(*kids[i], space, p, hittable, false, all, best) && !all) return true;
    if (!hittable || !o.hasRect()) return false;
    bool found = false;
    for (int i = ng; i-- > 0;) {
        Graphic* g = graphics[i];
        if (!g->raycastTarget) continue;
        Vec2 q[4];
        corners(o, space, q);
        if (!quadContains(q, p)) continue;
        // The walk goes from top to bottom, so the first hit stays the best one while later hits
        // are only added to the list.
        if (!best) best = g;
        found = true;
        if (!all) return true;
        all->push_back(g);
        break;  // one hit per object
    }
    return found;
}

}  // namespace

// ---- Canvas ------------------------------------------------------------------------------------

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so this canvas's own enabled flag plays no part in the answer.
    for (const Object* p = object().parent(); p; p = p->parent())
        if (enabledCanvasOn(*p)) return false;
    return true;
}

// The lookup finds nothing when this canvas is disabled and no enabled one is above it; it then
// acts as its own root, so callers never get null.
Canvas* Canvas::rootCanvas() {
    Canvas* r = ui::rootCanvasOf(object());
    return r ? r : this;
}

float Canvas::scaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    auto* scaler = root->object().getComponent<CanvasScaler>();
    float f = (scaler && scaler->enabled()) ? scaler->scaleFactor() : 1.0f;
    // fitToScreen divides by this factor, so zero, negative, infinite and NaN results all become
    // 1.
    return (f > 0 && std::isfinite(f)) ? f : 1.0f;
}

Camera* Canvas::renderCamera() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    if (root->renderMode != CameraSpace) return nullptr;
    return root->worldCamera.get();
}

bool Canvas::visible() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    if (root->renderMode != CameraSpace) return true;
    Camera* cam = root->worldCamera.get();
    return !cam || cam->isActiveAndEnabled();
}

void Canvas::fitToScreen() {
    if (!isRootCanvas()) return;
    Object& o = object();
    float sf = scaleFactor();
    Rect area = ui::canvasArea();
    RectData& r = o.rect();
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
    // The size is divided by the factor and the scale multiplies it back: an area of 1600 by 1200
    // with factor 2 gives a rectangle of 800 by 600 drawn at scale 2.
    r.sizeDelta = Vec2{area.w, area.h} / sf;
    Vec3 pos{area.x + area.w / 2, area.y + area.h / 2, 0};
    float worldScale = sf;
    if (Camera* cam = renderCamera()) {
        Vec3 c = cam->object().position();
        pos = {c.x, c.y, c.z + planeDistance};
        worldScale = sf * cam->unitsPerPixel();
    }
    // A root canvas may hang under a plain object (a clip placed in the world): undo its transform
    // (a parent both turned and unevenly scaled would skew it, which no local transform undoes).
    Object* parent = o.parent();
    // Dividing by the parent's scale cancels it: under a parent scaled by 2, a wanted world scale
    // of 1 becomes a local 0.5. A zero parent scale can't be cancelled, so the division is
    // skipped.
    Vec2 ps = parent ? parent->lossyScale() : Vec2{1, 1};
    o.setLocalEuler({0, 0, parent ? -parent->rotation() : 0.0f});
    o.setLocalScale({ps.x != 0 ? worldScale / ps.x : worldScale,
                     ps.y != 0 ? worldScale / ps.y : worldScale, 1});
    o.setPosition(pos);
}

void Canvas::awake() {
    eventSystem();
}
void Canvas::onEnable() {
    eventSystem().registerCanvas(this);
}
void Canvas::onDisable() {
    if (EventSystem* es = findEventSystem()) es->unregisterCanvas(this);
}

float CanvasScaler::scaleFor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending logarithms makes doubling and halving balance out. A 1600 by 600 screen against 800
    // by 600 gives 1 and 0; match 0.5 blends them to 0.5, a factor of about 1.41.
    float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::exp2(lerpf(lw, lh, std::clamp(match, 0.0f, 1.0f)));
}

float CanvasScaler::scaleFactor() const {
    if (uiScaleMode == ConstantPixelSize) return constantScaleFactor;
    Rect area = ui::canvasArea();
    return scaleFor({area.w, area.h}, referenceResolution, matchWidthOrHeight);
}

ENGINE_REGISTER_COMPONENT(Canvas);
ENGINE_REGISTER_COMPONENT(CanvasScaler);
ENGINE_REGISTER_COMPONENT(GraphicRaycaster);

// ---- Screen positions
// ----------------------------------------------------------------------------

namespace ui {

Rect canvasArea() {
    float w = float(Screen::width()), h = float(Screen::height());
    if (w <= 0 || h <= 0 || w >= h * kNarrowestCanvasAspect) return {0, 0, w, h};
    // A 900 by 1600 screen gets a band 900 / (4/3) = 675 high, starting at (1600 - 675) / 2 =
    // 462.5.
    float bandH = w / kNarrowestCanvasAspect;
    return {0, (h - bandH) / 2, w, bandH};
}

}  // namespace ui

namespace ui {

Canvas* canvasOf(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (Canvas* c = enabledCanvasOn(*p)) return c;
    return nullptr;
}

// Keeps overwriting the result on the way up, so the last canvas found, the topmost, wins.
Canvas* rootCanvasOf(const Object& o) {
    Canvas* r = nullptr;
    for (const Object* p = &o; p; p = p->parent())
        if (Canvas* c = enabledCanvasOn(*p)) r = c;
    return r;
}

Vec2 screenPoint(const Object& o, Vec3 world) {
    return spaceOf(o).toScreen(world.xy());
}
Vec3 worldPoint(const Object& o, Vec2 screen) {
    return spaceOf(o).toWorld(screen);
}

Vec2 worldToScreen(Vec3 world) {
    Camera* cam = Camera::main();
    return cam ? cam->worldToScreen(world) : world.xy();
}

Vec2 screenToLocal(const Object& o, Vec2 screen) {
    return o.worldToLocal().apply(worldPoint(o, screen).xy());
}

// Fitting first moves the root canvas, even though o is const, so the corners match the current
// screen size.
void screenCorners(const Object& o, Vec2 out[4]) {
    if (Canvas* root = rootCanvasOf(o)) root->fitToScreen();
    corners(o, spaceOf(o), out);
}

Rect screenRect(const Object& o) {
    if (!o.hasRect()) {
        Vec2 p = screenPoint(o, o.position());
        return {p.x, p.y, 0, 0};
    }
    Vec2 q[4];
    screenCorners(o, q);
    return Rect::bounding(q);
}

std::vector<Canvas*> canvasesInDrawOrder() {
    struct Entry {
        Canvas* c;
        int overlay;
        float depth;
        std::vector<int> key;
    };
    std::vector<Entry> list;
    EventSystem* es = findEventSystem();
    if (!es) return {};
    for (Canvas* c : es->canvases()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas() || !c->object().isLive() ||
            !c->visible())
            continue;
        Camera* cam = c->renderCamera();
        // A camera canvas without a camera is sorted among the overlays, as it has no depth to
        // compare.
        list.push_back({c, cam ? 0 : 1, cam ? cam->depth : 0.0f, {}});
    }
    for (auto& e : list) {
        // With sortingOrder in front, one vector comparison settles the order first and the
        // hierarchy on ties: order 5 at root index 3 of scene 0 gives {5, 0, 3}.
        e.key.push_back(e.c->sortingOrder);
        auto h = hierarchyKey(e.c->object());
        e.key.insert(e.key.end(), h.begin(), h.end());
    }
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        if (a.overlay != b.overlay) return a.overlay < b.overlay;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    for (auto& e : list) out.push_back(e.c);
    return out;
}

void forEachGraphicInDrawOrder(const std::function<void(Graphic&, Canvas&)>& fn) {
    for (Canvas* c : canvasesInDrawOrder()) drawWalk(c->object(), *c, true, fn);
}

Graphic* raycastGraphic(Vec2 screen, std::vector<Graphic*>* all) {
    auto list = canvasesInDrawOrder();
    Graphic* best = nullptr;
    // Runs through the draw order backwards, so the canvas drawn last is tested first. Without a
    // list to fill, the first hit ends the search.
    for (size_t i = list.size(); i-- > 0;) {
        Canvas* c = list[i];
        c->fitToScreen();
        Space space{c->renderCamera()};
        if (hitWalk(c->object(), space, screen, false, true, all, best) && !all) return best;
    }
    return best;
}

void fitCanvases() {
    EventSystem* es = findEventSystem();
    if (!es) return;
    for (Canvas* c : es->canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) c->fitToScreen();
}

}  // namespace ui
}  // namespace engine

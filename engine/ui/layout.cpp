/*
 * Lays out the rectangles under each live root canvas in two tree walks. The first goes children
 * before parents, so that a fitter can size an object from what it holds; the second goes parents
 * before children, so that objects fit a settled parent and rows place their children. Each step
 * reads the current rectangles and writes anchors, sizeDelta or positions straight back, so every
 * later step works from the result and the order of steps is part of the outcome.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// Runs for every object of every canvas each frame, so it compares exact types (layout components
// are not subclassed) instead of casting, and allocates nothing.
template <class T>
T* enabledOn(const Object& o) {
    const ComponentType* want = &componentType<T>();
    for (auto& c : o.components())
        if (&c->type() == want && !c->state().destroyed && c->enabled())
            return static_cast<T*>(c.get());
    return nullptr;
}

// Looks for any subclass of Graphic, hence the cast where enabledOn can compare types. The first
// enabled one in component order wins.
Graphic* enabledGraphicOn(const Object& o) {
    for (auto& c : o.components())
        if (!c->state().destroyed && c->enabled())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) return g;
    return nullptr;
}

// Asks only whether the child itself is switched on, not its ancestors. A child without a
// rectangle takes neither a slot nor spacing.
std::vector<Object*> rowChildren(const Object& o) {
    std::vector<Object*> kids;
    for (auto& ch : o.children())
        if (!ch->destroyed() && ch->activeSelf() && ch->hasRect()) kids.push_back(ch.get());
    return kids;
}

float get(Vec2 v, int a) {
    return a == 0 ? v.x : v.y;
}

void sizesPass(Object& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    // A size fitter below measures its children's rectangles, so nested fitters must have run
    // before it.
    for (auto& ch : o.children()) sizesPass(*ch);
    if (!o.hasRect()) return;
    if (auto* af = enabledOn<AspectRatioFitter>(o))
        if (af->aspectMode == AspectRatioFitter::WidthControlsHeight ||
            af->aspectMode == AspectRatioFitter::HeightControlsWidth)
            af->apply();
    // Comes after the aspect fitter, so on an axis that both of them set, this size is the one
    // that stays.
    if (auto* fit = enabledOn<ContentSizeFitter>(o)) fit->apply();
}

void placesPass(Object& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    if (o.hasRect()) {
        // The object's own size has to be final before its row divides it up, and the row must
        // have sized the children before the walk goes down to them.
        if (auto* af = enabledOn<AspectRatioFitter>(o))
            if (af->aspectMode == AspectRatioFitter::FitInParent ||
                af->aspectMode == AspectRatioFitter::EnvelopeParent)
                af->apply();
        if (auto* row = enabledOn<RowLayout>(o)) row->apply();
    }
    for (auto& ch : o.children()) placesPass(*ch);
}

}  // namespace

// ---- Row layout
// ----------------------------------------------------------------------------------

Vec2 RowLayout::preferredSize() const {
    auto kids = rowChildren(object());
    float w = float(padding.left + padding.right), h = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        Object* k = kids[i];
        Vec2 sc = k->localScale().xy();
        Vec2 size = k->rectSize();
        float cw = childControlWidth ? ui::preferredSize(*k).x : size.x;
        float ch = childControlHeight ? ui::preferredSize(*k).y : size.y;
        // Spacing counts from the second child on: children 100 and 50 wide with spacing 5 and 10
        // of padding on each side need 20 + 100 + 5 + 50 = 175. A row without children needs just
        // its padding.
        w += cw * (childScaleWidth ? sc.x : 1) + (i > 0 ? spacing : 0);
        h = std::max(h, ch * (childScaleHeight ? sc.y : 1));
    }
    return {w, h + float(padding.top + padding.bottom)};
}

void RowLayout::apply() {
    Object& o = object();
    if (!o.hasRect()) return;
    auto kids = rowChildren(o);
    if (kids.empty()) return;
    Vec2 size = o.rectSize();
    float innerW = size.x - float(padding.left + padding.right);
    float innerH = size.y - float(padding.top + padding.bottom);
    int al = std::clamp(childAlignment, 0, 8);
    // Splits the number into column and row: 5 gives column 2 and row 1, so alignX is 1 (right)
    // and alignY 0.5 (middle).
    float alignX = float(al % 3) * 0.5f, alignY = float(al / 3) * 0.5f;
    size_t n = kids.size();

    std::vector<float> w(n), h(n);
    float sum = 0;
    for (size_t i = 0; i < n; ++i) {
        Object* k = kids[i];
        Vec2 sc = k->localScale().xy();
        // A scale of 0 counts as 1, because sizes are divided by these factors further down.
        float sx = childScaleWidth && sc.x != 0 ? sc.x : 1,
              sy = childScaleHeight && sc.y != 0 ? sc.y : 1;
        // Height is settled before width, since a HeightControlsWidth child derives its width from
        // it.
        if (childControlHeight) {
            float target = childForceExpandHeight ? innerH : ui::preferredSize(*k).y * sy;
            // The target is the height as seen in the row. An inner height of 100 and a counted
            // scale of 2 give the child a size of 50.
            ui::setSizeAlong(*k, 1, target / sy);
            // A child whose width follows its height keeps its shape at the new height.
            if (auto* af = enabledOn<AspectRatioFitter>(*k))
                if (af->aspectMode == AspectRatioFitter::HeightControlsWidth) af->apply();
        }
        if (childControlWidth) {
            auto* af = enabledOn<AspectRatioFitter>(*k);
            bool widthFromHeight = af && af->aspectMode == AspectRatioFitter::HeightControlsWidth;
            // Setting the preferred width on a child that follows its height would undo the shape
            // it was just given.
            if (!widthFromHeight) ui::setSizeAlong(*k, 0, ui::preferredSize(*k).x);
        }
        // Read again here because the steps above may have changed the size.
        Vec2 ks = k->rectSize();
        w[i] = ks.x * sx;
        h[i] = ks.y * sy;
        sum += w[i];
    }
    // The early return for an empty row guarantees n is at least 1, so the unsigned n - 1 cannot
    // wrap round.
    float gaps = spacing * float(n - 1);
    // Inner width 400 with children of 100 and 150 and one gap of 10 leaves 140, so 70 for each
    // slot. A row that is too wide gets 0 rather than a negative share, so children are not
    // shrunk.
    float extra = childForceExpandWidth ? std::max(0.0f, innerW - sum - gaps) / float(n) : 0;
    // Controlled children take the share into their own width. It moves from extra into sum, so
    // the total stays the same and each slot is exactly as wide as its child.
    if (childControlWidth && extra > 0) {
        for (size_t i = 0; i < n; ++i) {
            Vec2 sc = kids[i]->localScale().xy();
            float sx = childScaleWidth && sc.x != 0 ? sc.x : 1;
            w[i] += extra;
            ui::setSizeAlong(*kids[i], 0, w[i] / sx);
        }
        sum += extra * float(n);
        extra = 0;
    }
    float total = sum + gaps + extra * float(n);
    // With inner width 400, a total of 500 and alignX 0.5, the row starts 50 to the left of the
    // padding edge.
    float x = float(padding.left) + (innerW - total) * alignX;
    for (size_t i = 0; i < n; ++i) {
        Object* k = kids[i];
        float slot = w[i] + extra;
        float left = x + (slot - w[i]) * alignX;
        float top = float(padding.top) + (innerH - h[i]) * alignY;
        // The size must be read before the anchors change, as it depends on them. Once both
        // anchors meet in one point, sizeDelta is the size itself.
        Vec2 keep = k->rectSize();
        RectData& rd = k->rect();
        rd.anchorMin = rd.anchorMax = {0, 1};
        rd.sizeDelta = keep;
        // A child 100 by 40 with left 10, top 20 and a centred pivot lands at (60, -40).
        rd.anchoredPosition = {left + w[i] * rd.pivot.x, -(top + h[i] * (1 - rd.pivot.y))};
        x += slot + spacing;
    }
}

// ---- Fitters
// -------------------------------------------------------------------------------------

void ContentSizeFitter::apply() {
    Object& o = object();
    if (!o.hasRect()) return;
    bool hasRow = enabledOn<RowLayout>(o) != nullptr;
    // Both axes use this one measurement, so setting the width cannot alter the height that
    // follows.
    Vec2 pref = ui::preferredSize(o);
    int fits[2] = {horizontalFit, verticalFit};
    for (int a = 0; a < 2; ++a) {
        if (fits[a] == PreferredSize || (fits[a] == MinSize && hasRow))
            ui::setSizeAlong(o, a, get(pref, a));
        else if (fits[a] == MinSize)
            ui::setSizeAlong(o, a, 0);
    }
}

void AspectRatioFitter::apply() {
    Object& o = object();
    // A ratio of 0 or less leaves the object as it is, which also keeps the divisions below valid.
    if (!o.hasRect() || aspectRatio <= 0) return;
    Vec2 s = o.rectSize();
    switch (aspectMode) {
        case WidthControlsHeight:
            ui::setSizeAlong(o, 1, s.x / aspectRatio);
            break;
        case HeightControlsWidth:
            ui::setSizeAlong(o, 0, s.y * aspectRatio);
            break;
        case FitInParent:
        case EnvelopeParent: {
            Object* p = o.parent();
            if (!p || !p->hasRect()) return;
            Vec2 ps = p->rectSize();
            if (ps.x <= 0 || ps.y <= 0) return;
            bool wider = ps.x / ps.y > aspectRatio;  // the parent is wider than the wanted shape
            // For a ratio of 1 in a 200 by 100 parent, fitting takes the parent's height and gives
            // 100 by 100, while enveloping takes its width and gives 200 by 200.
            bool byHeight = (aspectMode == FitInParent) == wider;
            Vec2 want = byHeight ? Vec2{ps.y * aspectRatio, ps.y} : Vec2{ps.x, ps.x / aspectRatio};
            RectData& r = o.rect();
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.anchoredPosition = {};
            // With anchors stretched over the parent, sizeDelta is the difference from the
            // parent's size: 100 by 100 in a 200 by 100 parent is (-100, 0).
            r.sizeDelta = want - ps;
            break;
        }
        default:
            break;
    }
}

ENGINE_REGISTER_COMPONENT(RowLayout);
ENGINE_REGISTER_COMPONENT(ContentSizeFitter);
ENGINE_REGISTER_COMPONENT(AspectRatioFitter);

// ---- Helpers
// -------------------------------------------------------------------------------------

namespace ui {

Vec2 preferredSize(const Object& o) {
    // A row that controls its children's sizes asks this function about each of them in turn, so
    // nested rows are measured all the way down.
    if (auto* row = enabledOn<RowLayout>(o)) return row->preferredSize();
    if (auto* g = enabledGraphicOn(o)) return g->preferredSize();
    return o.rectSize();
}

void setSizeAlong(Object& o, int axis, float size) {
    RectData& r = o.rect();
    Object* p = o.parent();
    // Without a parent rectangle the anchors span nothing, and sizeDelta becomes the size itself.
    // Under a parent 400 wide with anchors from 0 to 1, a width of 300 is stored as -100.
    Vec2 ps = (p && p->hasRect()) ? p->rectSize() : Vec2{};
    if (axis == 0)
        r.sizeDelta.x = size - ps.x * (r.anchorMax.x - r.anchorMin.x);
    else
        r.sizeDelta.y = size - ps.y * (r.anchorMax.y - r.anchorMin.y);
}

void updateLayout(Object& root) {
    sizesPass(root);
    placesPass(root);
}

void updateLayout() {
    EventSystem* es = findEventSystem();
    if (!es) return;
    fitCanvases();
    // Nested canvases are left out because the walk from their root passes through them.
    for (Canvas* c : es->canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas() && c->object().isLive())
            updateLayout(c->object());
}

}  // namespace ui
}  // namespace engine

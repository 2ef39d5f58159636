/*
 * Collects what a frame shows in one walk over the world's objects, adds the canvases with their
 * graphics, and draws a single item according to its kind. The walk numbers the objects; those
 * numbers break ties in the later sorts and place particle systems among a canvas's graphics. A
 * canvas item holds only an index into canvasGraphics, so drawItem needs the list that the item
 * came from.
 */
#include "engine/render/scene_draw.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/motion/particle_system.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/render/painter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine::render {

void gatherDrawList(World& world, SceneDrawList& out) {
    long long index = 0;
    std::unordered_map<const Object*, long long> place;  // hierarchy order of every active object
    std::vector<std::pair<ParticleSystem*, long long>> canvasParticles;
    world.forEachObject([&](Object& o, int) {
        long long h = index++;
        // Objects without anything to draw are numbered too, because canvases and graphics look up
        // their place here later.
        place[&o] = h;
        for (const auto& c : o.components()) {
            Component* comp = c.get();
            // Tested before the component's type, so it applies to cameras as well as to things
            // that are drawn.
            if (comp->state().destroyed || !comp->enabled()) continue;
            if (auto* cam = dynamic_cast<Camera*>(comp)) {
                out.cameras.push_back(cam);
            } else if (auto* s = dynamic_cast<SpriteRenderer*>(comp)) {
                DrawItem it;
                it.kind = DrawKind::Sprite;
                it.component = s;
                it.sortingOrder = s->sortingOrder;
                it.z = o.position().z;
                it.hierarchy = h;
                out.worldItems.push_back(it);
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
                // Canvas groups do not exist yet during the walk, so these systems wait with their
                // place and are inserted at the end. A system without a rectangle or a root canvas
                // becomes a world item.
                if (o.hasRect() && ui::rootCanvasOf(o)) {
                    canvasParticles.push_back({ps, h});  // drawn with the UI of its canvas
                    continue;
                }
                DrawItem it;
                it.kind = DrawKind::Particles;
                it.component = ps;
                it.particles = ps;
                it.sortingOrder = ps->sortingOrder;
                it.z = o.position().z;
                it.hierarchy = h;
                out.worldItems.push_back(it);
            } else if (auto* f = dynamic_cast<SkeletonFigure*>(comp);
                       f && f->kind() != FigureKind::UI) {
                DrawItem it;
                it.kind = DrawKind::Figure;
                // Both pointers are needed: the figure is what gets drawn, and the component leads
                // to the object whose transform places it.
                it.component = comp;
                it.figure = f;
                // The sorting order is read from the concrete type; a figure that is neither of
                // the two keeps 0.
                if (auto* a = dynamic_cast<SkeletonAnimation*>(comp))
                    it.sortingOrder = a->sortingOrder;
                if (auto* a = dynamic_cast<SkeletonStateFigure*>(comp))
                    it.sortingOrder = a->sortingOrder;
                it.z = o.position().z;
                it.hierarchy = h;
                out.worldItems.push_back(it);
            }
        }
    });

    // The UI module's own draw order (the one its hits walk backwards), grouped by root canvas.
    std::unordered_map<const Canvas*, int> groupOf;
    for (Canvas* c : ui::canvasesInDrawOrder()) {
        DrawItem it;
        it.kind = DrawKind::Canvas;
        it.component = c;
        it.sortingOrder = c->sortingOrder;
        it.z = c->object().position().z;
        auto found = place.find(&c->object());
        // A canvas whose object the walk did not visit takes place 0, level with the first object.
        it.hierarchy = found == place.end() ? 0 : found->second;
        it.camera = c->renderCamera();
        // Read before emplace_back, so it is the index of the entry added just below: the first
        // canvas gets 0, the second 1.
        it.group = int(out.canvasGraphics.size());
        groupOf[c] = it.group;
        out.canvasGraphics.emplace_back();
        (it.camera ? out.cameraCanvases : out.overlayCanvases).push_back(it);
    }
    ui::forEachGraphicInDrawOrder([&](Graphic& g, Canvas& root) {
        auto it = groupOf.find(&root);
        // A graphic whose root canvas was not listed above is left out.
        if (it != groupOf.end()) out.canvasGraphics[size_t(it->second)].push_back({&g, nullptr});
    });
    // Particle systems on a canvas go in among its graphics at their place in the hierarchy
    // (after the graphics of their own object).
    for (auto [ps, h] : canvasParticles) {
        auto g = groupOf.find(ui::rootCanvasOf(ps->object()));
        if (g == groupOf.end()) continue;
        auto& list = out.canvasGraphics[size_t(g->second)];
        // Finds the first entry with a higher place, which relies on the list being in ascending
        // place order. With entries at 3, 5, 5 and 8, a system at 5 goes in just before the 8.
        // Systems inserted earlier count as well, so two on the same object keep their component
        // order.
        auto at = std::upper_bound(
            list.begin(), list.end(), h, [&](long long value, const CanvasEntry& e) {
                const Object& o = e.graphic ? e.graphic->object() : e.particles->object();
                auto f = place.find(&o);
                return value < (f == place.end() ? 0 : f->second);
            });
        list.insert(at, {nullptr, ps});
    }
}

void drawItem(Painter& p, const SceneDrawList& list, const DrawItem& item, const Affine& view,
              const Camera* /*camera*/) {
    switch (item.kind) {
        case DrawKind::Sprite:
            // The cast relies on gatherDrawList setting kind and component together.
            drawSprite(p, *static_cast<const SpriteRenderer*>(item.component), view);
            break;
        case DrawKind::Canvas:
            for (const CanvasEntry& e : list.canvasGraphics[size_t(item.group)]) {
                if (e.graphic)
                    drawGraphic(p, *e.graphic, view);
                else
                    drawParticles(p, *e.particles, view);
            }
            break;
        case DrawKind::Figure:
            // The object's transform is applied first and the view second, so the figure's parts
            // can stay in local space.
            drawFigure(p, *item.figure, view * item.component->object().localToWorld());
            break;
        case DrawKind::Particles:
            drawParticles(p, *item.particles, view);
            break;
    }
}

}  // namespace engine::render

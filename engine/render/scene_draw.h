// What one frame draws, gathered from the world, and how each kind of thing is drawn (internal to
// engine/render). Gathering walks the live scenes in hierarchy order once; every item remembers its
// place in that order, the tie-break of every sort.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {
class Camera;
class Canvas;
class Component;
class Graphic;
class Object;
class ParticleSystem;
class SkeletonFigure;
class SpriteRenderer;
class World;
}  // namespace engine

namespace engine::render {

class Painter;

enum class DrawKind { Sprite, Canvas, Figure, Particles };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    const Component* component = nullptr;
    int sortingOrder = 0;
    float z = 0;                     // world z: farther (higher) first among equal sorting orders
    long long hierarchy = 0;         // place in hierarchy order
    const Camera* camera = nullptr;  // a camera-mode canvas's camera
    int group = -1;                  // a canvas's graphics in SceneDrawList::canvasGraphics
    const SkeletonFigure* figure = nullptr;
    const ParticleSystem* particles = nullptr;
};

// One thing a canvas draws: a UI graphic, or a particle system placed among them by hierarchy.
struct CanvasEntry {
    const Graphic* graphic = nullptr;
    const ParticleSystem* particles = nullptr;
};

struct SceneDrawList {
    std::vector<const Camera*> cameras;  // active and enabled, hierarchy order
    std::vector<DrawItem> worldItems;    // seen by every camera
    std::vector<DrawItem> cameraCanvases;
    std::vector<DrawItem> overlayCanvases;
    std::vector<std::vector<CanvasEntry>> canvasGraphics;  // per root canvas, in draw order
};

void gatherDrawList(World& world, SceneDrawList& out);

// Draws one item; `view` maps world space to screen pixels (identity for overlay canvases), and
// `camera` is the camera drawing it (null for overlay canvases).
void drawItem(Painter& p, const SceneDrawList& list, const DrawItem& item, const Affine& view,
              const Camera* camera);

Affine cameraToScreen(const Camera& cam);
void drawSprite(Painter& p, const SpriteRenderer& s, const Affine& view);
// One UI graphic of a canvas seen through `view`.
void drawGraphic(Painter& p, const Graphic& g, const Affine& view);
// The motion module's graphics (skeletal figures and particles on a canvas); `m` maps the
// graphic's local space to the screen.
void drawMotionGraphic(Painter& p, const Graphic& g, const Affine& m);
// A figure's posed parts; `m` maps the figure object's local space to the screen.
void drawFigure(Painter& p, const SkeletonFigure& f, const Affine& m);
// A particle system's living particles; `view` maps world space to the screen.
void drawParticles(Painter& p, const ParticleSystem& ps, const Affine& view);

}  // namespace engine::render

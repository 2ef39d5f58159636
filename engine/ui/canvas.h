// Canvases, the canvas scaler, the graphic raycaster, and where UI objects are on the screen.
//
// A canvas is the root of a UI tree. Its object's rectangle is fitted to the screen every frame
// (before input and again before layout): its size is the screen's size in pixels divided by the
// scale factor, its pivot the centre. The app is drawn for landscape screens: on a screen
// narrower than 4:3 (a phone held upright) the canvases are fitted instead to the centred band of
// that shape across the screen's width (ui::canvasArea), so the landscape picture shows whole,
// letterboxed, and every touch on it lands where it is drawn.
//   - overlay (renderMode 0): the canvas sits at the screen's centre with scale = scale factor, so
//     world positions under it are screen pixels (origin lower-left, y up). Also used by a camera
//     canvas that has no camera.
//   - camera (renderMode 1): the canvas is placed in front of its camera (planeDistance further in
//     z) and scaled so that it fills the camera's view exactly; screen positions go through the
//     camera. A camera canvas whose camera is inactive or disabled is neither drawn nor hit.
// A canvas below another enabled canvas is nested: it is laid out and drawn as part of its root
// canvas, and only its root is fitted to the screen.
//
// Draw order (bottom first): canvases drawn through cameras, by camera depth, then sortingOrder,
// then hierarchy order; then overlay canvases by sortingOrder, then hierarchy order. Inside a
// canvas, graphics are drawn in hierarchy order (a parent before its children, earlier siblings
// first), so later objects are on top. A disabled canvas hides its whole subtree.
//
// Hits (raycasts) walk the same order from the top. Only graphics that are active, enabled, raycast
// targets, and below a canvas whose raycaster is on are hit: the nearest canvas above a graphic
// that carries a GraphicRaycaster decides, by whether that raycaster is enabled; a graphic with no
// such canvas above it is never hit. A point on the edge of a rectangle counts as inside.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"

namespace engine {

class Graphic;

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
  public:
    enum RenderMode { Overlay = 0, CameraSpace = 1 };

    int renderMode = Overlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    float planeDistance = 100;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The root canvas's scaler factor (1 without a scaler).
    float scaleFactor() const;
    // The camera the root canvas is drawn through, or null for an overlay (also a camera canvas
    // without a camera).
    Camera* renderCamera() const;
    // False for a camera canvas whose camera is inactive or disabled.
    bool visible() const;

    // Fits a root canvas's rectangle to the screen now (the engine does it every frame).
    void fitToScreen();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(Schema<Canvas>& s) {
        s.field("renderMode", &Canvas::renderMode)
            .field("worldCamera", &Canvas::worldCamera)
            .field("sortingOrder", &Canvas::sortingOrder)
            .field("planeDistance", &Canvas::planeDistance);
    }
};

// Scales a canvas with the screen: the factor is (W / refW)^(1 - match) * (H / refH)^match, so
// match 0 keeps the width in proportion, 1 the height, and values between blend the two
// logarithmically. With uiScaleMode ConstantPixelSize the factor is `constantScaleFactor`.
class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
  public:
    enum ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    int uiScaleMode = ScaleWithScreenSize;
    Vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1;

    float scaleFactor() const;
    // The same formula for any screen.
    static float scaleFor(Vec2 screen, Vec2 reference, float match);

    static void describe(Schema<CanvasScaler>& s) {
        s.field("uiScaleMode", &CanvasScaler::uiScaleMode)
            .field("referenceResolution", &CanvasScaler::referenceResolution)
            .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
            .field("constantScaleFactor", &CanvasScaler::constantScaleFactor);
    }
};

// Lets the pointer reach the graphics of its canvas while enabled (see the hit rule above).
class GraphicRaycaster : public Component {
    ENGINE_COMPONENT(GraphicRaycaster)
  public:
    static void describe(Schema<GraphicRaycaster>&) {}
};

// The narrowest screen shape the canvases fill (4:3); narrower screens are letterboxed to it.
inline constexpr float kNarrowestCanvasAspect = 4.0f / 3.0f;

namespace ui {

// The screen area (pixels, origin lower-left) the root canvases are fitted to and scaled for: the
// whole screen, or on a screen narrower than kNarrowestCanvasAspect its centred band of that shape.
Rect canvasArea();

// The nearest enabled canvas on or above `o`, and the topmost one (null when not on a canvas).
Canvas* canvasOf(const Object& o);
Canvas* rootCanvasOf(const Object& o);

// Screen pixels <-> world positions in `o`'s space: through its root canvas (overlay: the same
// numbers; camera: through the camera), or, for an object on no canvas, through Camera::main()
// (the same numbers when there is no camera).
Vec2 screenPoint(const Object& o, Vec3 world);
Vec3 worldPoint(const Object& o, Vec2 screen);
// A world position of a non-UI object to the screen, through Camera::main().
Vec2 worldToScreen(Vec3 world);
// A screen point in `o`'s own local space (for rectangles: pivot at the origin).
Vec2 screenToLocal(const Object& o, Vec2 screen);

// The object's rectangle on the screen, in pixels (axis-aligned bounds of its corners). An object
// without a rect gives an empty rectangle at its position.
Rect screenRect(const Object& o);
// The four corners of the rectangle on the screen (lower-left, lower-right, upper-right,
// upper-left).
void screenCorners(const Object& o, Vec2 out[4]);

// Root canvases that are drawn this frame, bottom first.
std::vector<Canvas*> canvasesInDrawOrder();
// Every graphic that is drawn (active, enabled, on a visible canvas), bottom first, with its root
// canvas. Alpha and raycast flags are not looked at: the renderer decides what alpha 0 means.
void forEachGraphicInDrawOrder(const std::function<void(Graphic&, Canvas& root)>& fn);
// The topmost raycast target under a screen point, or null; `all` (optional) gets every hit
// target, topmost first.
Graphic* raycastGraphic(Vec2 screen, std::vector<Graphic*>* all = nullptr);

// Fits every root canvas to the screen (done each frame by the engine).
void fitCanvases();

}  // namespace ui
}  // namespace engine

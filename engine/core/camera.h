// Cameras and the screen.
//
// Screen space is in pixels with the origin at the lower-left corner and y upwards. An orthographic
// camera shows a world rectangle centred on its object's position, `orthographicSize` world units
// from the centre to the top edge, stretched to the screen's aspect. Cameras draw in order of depth
// (lowest first); an inactive or disabled camera draws nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/schema.h"

namespace engine {

// The screen the app draws on: set by the host (window size, or --screen and --dpi headless).
struct Screen {
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
    static void set(int width, int height, float dpi);
    static void setSafeArea(Rect r);
};

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
  public:
    float orthographicSize = 5;
    float depth = 0;
    Color backgroundColor{0.5f, 0.75f, 0.95f, 1};
    bool clearBackground = true;

    // World units per screen pixel.
    float unitsPerPixel() const;
    Vec2 worldToScreen(Vec3 world) const;
    Vec3 screenToWorld(Vec2 screen) const;
    Rect viewRect() const;  // the world rectangle on screen

    // The main camera: the enabled camera on an active object tagged "MainCamera" (first in
    // hierarchy order), else the first enabled camera.
    static Camera* main();

    static void describe(Schema<Camera>& s) {
        s.field("orthographicSize", &Camera::orthographicSize)
            .field("depth", &Camera::depth)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("clearBackground", &Camera::clearBackground);
    }
};

}  // namespace engine

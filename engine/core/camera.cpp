/*
 * Holds the one process-wide screen state and converts between its pixels and world units for
 * orthographic cameras. The camera conversions read the current screen size on each call, so a
 * resize takes effect at once with nothing to refresh.
 */
#include "engine/core/camera.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {
namespace {
struct ScreenState {
    int w = 1920, h = 1080;
    float dpi = 160;
    Rect safe{0, 0, 1920, 1080};
    bool safeSet = false;
} gScreen;
}  // namespace

int Screen::width() {
    return gScreen.w;
}
int Screen::height() {
    return gScreen.h;
}
float Screen::dpi() {
    return gScreen.dpi;
}
Rect Screen::safeArea() {
    // Until a safe area is set, the whole screen counts and follows its size. Once set, the given
    // rectangle stays, even if set() later changes the size.
    return gScreen.safeSet ? gScreen.safe : Rect{0, 0, float(gScreen.w), float(gScreen.h)};
}
void Screen::set(int w, int h, float dpi) {
    // At least one pixel each way, because unitsPerPixel and viewRect divide by the height.
    gScreen.w = w > 0 ? w : 1;
    gScreen.h = h > 0 ? h : 1;
    gScreen.dpi = dpi;
}
void Screen::setSafeArea(Rect r) {
    gScreen.safe = r;
    gScreen.safeSet = true;
}

float Camera::unitsPerPixel() const {
    return 2 * orthographicSize / float(Screen::height());
}

// With the camera at the origin, size 5 and a 1920x1080 screen, k is 108, so world (5, 0) lands on
// pixel (1500, 540).
Vec2 Camera::worldToScreen(Vec3 w) const {
    Vec3 c = object().position();
    float k = 1 / unitsPerPixel();
    return {(w.x - c.x) * k + Screen::width() / 2.0f, (w.y - c.y) * k + Screen::height() / 2.0f};
}

Vec3 Camera::screenToWorld(Vec2 s) const {
    Vec3 c = object().position();
    float u = unitsPerPixel();
    return {(s.x - Screen::width() / 2.0f) * u + c.x, (s.y - Screen::height() / 2.0f) * u + c.y, 0};
}

Rect Camera::viewRect() const {
    Vec3 c = object().position();
    float h = 2 * orthographicSize, w = h * float(Screen::width()) / float(Screen::height());
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// Searches the world on each call and returns null when no camera is active and enabled.
Camera* Camera::main() {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (Camera* c : world().findObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!first) first = c;
        if (!tagged && c->object().compareTag("MainCamera")) tagged = c;
    }
    return tagged ? tagged : first;
}

ENGINE_REGISTER_COMPONENT(Camera);

}  // namespace engine

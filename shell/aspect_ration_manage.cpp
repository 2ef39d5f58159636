/*
 * Sizes an orthographic camera from the screen's aspect once on creation, and again whenever a
 * caller asks for a fit.
 */
#include "shell/aspect_ration_manage.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

ENGINE_REGISTER_COMPONENT(aspectRationManage);

float aspectRationManage::aspect() {
    int w = engine::Screen::width();
    int h = engine::Screen::height();
    return (w > 0 && h > 0) ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

bool aspectRationManage::IsTab() const {
    return aspect() <= kTabletAspect;
}

void aspectRationManage::awake() {
    inc = this;
    if (!cam) cam = engine::Camera::main();
    if (!cam) {
        engine::logLine("aspectRationManage on " + object().path() + ": no camera to fit");
        return;
    }
    // Read before the fits below change the orthographic size.
    defWidth = cam->orthographicSize * aspect();
    if (SetAsStartUp) SetCamSize();
    if (IsTab() && tabOnly) SetCamSize();
    // Runs last, so customSize replaces a fitted size, while the camera keeps the height that fit
    // gave it.
    if (setCustom && IsTab()) SetCumtom(customSize);
}

void aspectRationManage::SetCamSize() {
    if (!mainTainWidth || !cam) return;
    float size = def_width / aspect();
    cam->orthographicSize = size;
    engine::Object& o = cam->object();
    engine::Vec3 p = o.position();
    // With def_width 8, def_height 5 and aspect 4:3, size is 6 and y is 1, so the bottom edge
    // stays at 1 - 6 = -5.
    o.setPosition({p.x, -(def_height - size), p.z});
}

void aspectRationManage::SetCumtom(int size) {
    if (cam) cam->orthographicSize = static_cast<float>(size);
}

/*
 * Decides between tablet and ordinary values once, in start(), so a screen that changes shape
 * afterwards keeps the first choice.
 */
#include "shell/set_canvas_scaler.h"

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "shell/device_class.h"

ENGINE_REGISTER_COMPONENT(SetCanvasScaler);

void SetCanvasScaler::start() {
    const bool tablet = DeviceClass::ScreenIsLargeTablet();
    if (auto* scaler = object().getComponent<engine::CanvasScaler>())
        scaler->matchWidthOrHeight = tablet ? kTabletMatch : kMatch;
    else
        engine::logLine("SetCanvasScaler on " + object().path() + ": no CanvasScaler to tune");
    const float s = tablet ? kTabletTitleScale : 1.0f;
    // Either reference may be empty; the other one is still scaled.
    for (engine::Object* o : {title.get(), subtitle.get()})
        if (o) o->setLocalScale(engine::Vec3(s, s, s));
}

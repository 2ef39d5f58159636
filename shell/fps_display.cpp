/*
 * Smooths the unscaled frame time in update, then writes it in lateUpdate, so the text includes
 * the current frame.
 */
#include "shell/fps_display.h"

#include <cstdio>

#include "engine/core/world.h"

ENGINE_REGISTER_COMPONENT(FPSDisplay);

std::string FPSDisplay::Format(float dt) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", dt * 1000.0, dt > 0 ? 1.0 / dt : 0.0);
    return buf;
}

void FPSDisplay::start() {
    if (engine::Text* t = txt_fpsDisplay.get()) t->object().setActive(shown);
}

void FPSDisplay::update() {
    const float frame = static_cast<float>(engine::gameTime().unscaledDeltaTime());
    // Starting from 0, steady 20 ms frames give 2 ms, then 3.8 ms.
    deltaTime += (frame - deltaTime) * 0.1f;
}

void FPSDisplay::lateUpdate() {
    if (!shown) return;
    if (engine::Text* t = txt_fpsDisplay.get()) t->text = Format(deltaTime);
}

/*
 * Makes the clouds drift by moving the texture window, not the object; without an image, update()
 * does nothing.
 */
#include "home/bg_movement.h"

ENGINE_REGISTER_COMPONENT(Bgmovement);

void Bgmovement::update() {
    engine::RawImage* clouds = _cloudRawImage.get();
    if (!clouds) return;
    const float x = clouds->uvRect.x - _constantSpeedForCloud * _multiplayerForCloud;
    clouds->uvRect = engine::Rect{x, 0, 1, 1};
}

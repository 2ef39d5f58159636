/*
 * Works out a sprite's size in world units and the upright world rectangle that encloses it.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/object.h"

namespace engine {

Vec2 SpriteRenderer::drawSize() const {
    if (size.x != 0 || size.y != 0) return size;
    // Zero or a negative value falls back to 100, which also avoids a division by zero.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return picture.size() / ppu;
}

Rect SpriteRenderer::worldBounds() const {
    Vec2 h = drawSize() / 2;
    Affine m = object().localToWorld();
    // Rotation can make any corner the outermost, so all four are transformed.
    Vec2 c[4] = {m.apply({-h.x, -h.y}), m.apply({h.x, -h.y}), m.apply({h.x, h.y}),
                 m.apply({-h.x, h.y})};
    return Rect::bounding(c);
}

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

}  // namespace engine

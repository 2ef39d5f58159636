#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/object.h"

namespace engine {

Vec2 SpriteRenderer::drawSize() const {
    if (size.x != 0 || size.y != 0) return size;
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return picture.size() / ppu;
}

Rect SpriteRenderer::worldBounds() const {
    Vec2 h = drawSize() / 2;
    Affine m = object().localToWorld();
    Vec2 c[4] = {m.apply({-h.x, -h.y}), m.apply({h.x, -h.y}), m.apply({h.x, h.y}),
                 m.apply({-h.x, h.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

}  // namespace engine

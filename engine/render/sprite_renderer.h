// A picture in the world: drawn through the cameras, not on a canvas.
//
// The picture is centred on its object and drawn `size` world units large; a zero size takes the
// picture's nominal size at `pixelsPerUnit` pixels a unit (100 by default, so a 512-pixel picture
// is 5.12 units wide). The object's rotation and scale apply. `color` tints it (alpha fades it).
// Sprites seen by one camera are drawn in order of `sortingOrder` (lowest first), then from far to
// near (higher z first, the camera looks along +z), then in hierarchy order.
// Meets: the renderer (draws it), the cameras (engine/core/camera.h).
#pragma once

#include "engine/assets/picture.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/schema.h"

namespace engine {

class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
  public:
    Picture picture;
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    Vec2 size;  // world units; zero: from the picture
    float pixelsPerUnit = 100;

    // The size it is drawn at, in world units (before the object's scale).
    Vec2 drawSize() const;
    // Its corners' bounds in world space.
    Rect worldBounds() const;

    static void describe(Schema<SpriteRenderer>& s) {
        s.field("picture", &SpriteRenderer::picture)
            .field("color", &SpriteRenderer::color)
            .field("sortingOrder", &SpriteRenderer::sortingOrder)
            .field("flipX", &SpriteRenderer::flipX)
            .field("flipY", &SpriteRenderer::flipY)
            .field("size", &SpriteRenderer::size)
            .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
    }
};

}  // namespace engine

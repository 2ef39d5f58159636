// Drawing the UI graphics: images, raw images and texts.
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/painter.h"
#include "engine/render/scene_draw.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine::render {
namespace {

void drawImage(Painter& p, const Image& img, const Affine& m) {
    Rect r = img.drawLocalRect();
    if (const PictureData* pic = img.sprite.data()) {
        p.picture(pic, m, r, {}, img.color);
    } else if (!img.sprite) {
        p.quad(nullptr, m, r, {}, img.color);  // no picture: the rectangle in its colour
    }
}

void drawRawImage(Painter& p, const RawImage& raw, const Affine& m) {
    Rect r = raw.drawLocalRect();
    // uvRect is authored with y up from the picture's bottom; textures count v from the top.
    const Rect& u = raw.uvRect;
    UvRect uv{u.x, 1 - (u.y + u.h), u.x + u.w, 1 - u.y};
    if (const PictureData* pic = raw.texture.data()) {
        p.picture(pic, m, r, uv, raw.color);
    } else if (!raw.texture) {
        p.quad(nullptr, m, r, {}, raw.color);
    }
}

void drawText(Painter& p, const Text& t, const Affine& m) {
    if (t.text.empty() || t.color.a <= 0) return;
    Rect r = t.drawLocalRect();
    // Pixels per local unit on the target, from the object's scale and the view.
    float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (scale <= 1e-4f || t.fontSize <= 0) return;
    TextRequest req = textRequestFor(t, t.fontSize * scale, r.w);
    const TextTexture* tex = p.text(req);
    if (!tex) return;
    // The raster's size in local units (it was made at a rounded pixel size).
    float unitsPerPixel = t.fontSize / float(req.pixelSize);
    float w = tex->width * unitsPerPixel, h = tex->height * unitsPerPixel;
    float x = t.alignment == Text::Left    ? r.x
              : t.alignment == Text::Right ? r.x + r.w - w
                                           : r.x + (r.w - w) / 2;
    float y = r.y + (r.h - h) / 2;
    p.quad(tex->texture, m, {x, y, w, h}, {}, {1, 1, 1, t.color.a});
}

}  // namespace

void drawGraphic(Painter& p, const Graphic& g, const Affine& view) {
    Affine m = view * g.object().localToWorld();
    if (auto* img = dynamic_cast<const Image*>(&g)) {
        drawImage(p, *img, m);
    } else if (auto* raw = dynamic_cast<const RawImage*>(&g)) {
        drawRawImage(p, *raw, m);
    } else if (auto* text = dynamic_cast<const Text*>(&g)) {
        drawText(p, *text, m);
    } else {
        drawMotionGraphic(p, g, m);
    }
}

}  // namespace engine::render

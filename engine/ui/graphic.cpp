/*
 * Supplies each graphic's canvas lookup, painted rectangle and preferred size. The base paints the
 * object's whole rectangle and prefers its present size; Image, RawImage and Text work out a
 * preferred size from their content, and Image can also shrink what it paints. Only
 * setNativeSize() writes a size back to the object.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"

namespace engine {

void FieldCodec<Rect>::decode(const Json& j, Rect& r, LoadContext& ctx) {
    float f[4];
    // r is assigned only when all four numbers decode.
    if (decodeFloats(j, f, 4, ctx, "[x, y, w, h]")) r = {f[0], f[1], f[2], f[3]};
}

Canvas* Graphic::canvas() const {
    return ui::canvasOf(object());
}
Canvas* Graphic::rootCanvas() const {
    return ui::rootCanvasOf(object());
}

Rect Graphic::drawLocalRect() const {
    return object().localRect();
}
Vec2 Graphic::preferredSize() const {
    return object().rectSize();
}

// The frame systems that fit canvases and lay them out must exist as soon as there is anything to
// draw, even in a world that never sees a pointer.
void Graphic::awake() {
    eventSystem();
}

void Image::setNativeSize() {
    if (!sprite) return;
    ui::setSizeAlong(object(), 0, sprite.size().x);
    ui::setSizeAlong(object(), 1, sprite.size().y);
}

Rect Image::drawLocalRect() const {
    Rect r = object().localRect();
    Vec2 s = sprite.size();
    // A side of zero or less has no usable ratio and would lead to a division by zero, so the
    // whole rectangle is returned.
    if (!preserveAspect || s.x <= 0 || s.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    const RectData* rd = object().rectData();
    Vec2 pivot = rd ? rd->pivot : Vec2{0.5f, 0.5f};
    float pictureRatio = s.x / s.y, rectRatio = r.w / r.h;
    // A 200x100 picture in a 100x100 rectangle has ratio 2 against 1, so h becomes 50; a pivot of
    // 0.5 shifts y by 25, half the spare height.
    if (pictureRatio > rectRatio) {
        float h = r.w / pictureRatio;
        r.y += (r.h - h) * pivot.y;
        r.h = h;
    } else {
        float w = r.h * pictureRatio;
        r.x += (r.w - w) * pivot.x;
        r.w = w;
    }
    return r;
}

Vec2 Image::preferredSize() const {
    return sprite ? sprite.size() : Vec2{};
}

void RawImage::setNativeSize() {
    Vec2 p = preferredSize();
    // Covers both a missing texture and an empty uvRect.
    if (p.x <= 0 || p.y <= 0) return;
    ui::setSizeAlong(object(), 0, p.x);
    ui::setSizeAlong(object(), 1, p.y);
}

Vec2 RawImage::preferredSize() const {
    if (!texture) return {};
    // A negative extent still counts by its size: 256 pixels with w = -0.5 gives 128.
    return {texture.size().x * std::fabs(uvRect.w), texture.size().y * std::fabs(uvRect.h)};
}

namespace {
Text::Measurer& measurer() {
    // Built on first use, so a measurer can be installed at any time, even during static
    // initialisation.
    static Text::Measurer m;
    return m;
}
}  // namespace

void Text::setMeasurer(Measurer m) {
    measurer() = std::move(m);
}

Vec2 Text::preferredSize() const {
    if (measurer()) return measurer()(*this);
    // "ab\ncde" at size 32 has 2 lines and a longest of 3, giving 52.8 by 76.8. Empty text still
    // counts as one line.
    int lines = 1, longest = 0, current = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((ch & 0xC0) != 0x80) {  // count characters, not UTF-8 continuation bytes
            ++current;
        }
    }
    // The last line has no newline to close it, so it is compared here.
    longest = std::max(longest, current);
    return {0.55f * fontSize * float(longest), 1.2f * fontSize * float(lines)};
}

ENGINE_REGISTER_COMPONENT(Image);
ENGINE_REGISTER_COMPONENT(RawImage);
ENGINE_REGISTER_COMPONENT(Text);

}  // namespace engine

#include "engine/render/text_layout.h"

#include <cmath>

#include "engine/ui/graphic.h"

namespace engine::render {

// Larger texts are rounded to coarser steps, so nearby sizes share a raster: 30.4 gives 30, 71
// gives 72 and 130 gives 132. The negated test also sends NaN to 1.
int rasterPixelSize(float pixels) {
    if (!(pixels > 0)) return 1;
    if (pixels <= 48) return std::max(1, int(std::lround(pixels)));
    if (pixels <= 96) return int(std::lround(pixels / 2)) * 2;
    return int(std::lround(pixels / 4)) * 4;
}

TextRequest textRequestFor(const Text& t, float pixels, float wrapWidth) {
    TextRequest r;
    r.text = t.text;
    r.font = t.font;
    r.pixelSize = rasterPixelSize(pixels);
    // A text whose rectangle was sized to its preferred width must not wrap through rounding.
    if (wrapWidth > 0 && t.fontSize > 0)
        r.wrapWidth = int(std::ceil(wrapWidth * r.pixelSize / t.fontSize)) + 1;
    r.align = t.alignment == Text::Left    ? TextAlign::Left
              : t.alignment == Text::Right ? TextAlign::Right
                                           : TextAlign::Center;
    r.color = t.color;
    return r;
}

}  // namespace engine::render

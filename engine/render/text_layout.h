// How a Text component becomes a raster request (internal to engine/render), shared by drawing
// and by the measurer that UI layout asks for a text's size.
//
// The raster is made at the text's size on the target, rounded so that a text being scaled by a
// tween reuses a few rasters instead of making one a frame: whole pixels up to 48 px, then steps of
// 2 px up to 96 px, then steps of 4 px. A text wraps between words at its rectangle's width and
// is centred vertically in its rectangle, aligned left, centre or right within it.
#pragma once

#include "engine/render/text_request.h"

namespace engine {
class Text;
}

namespace engine::render {

int rasterPixelSize(float pixels);

// `pixels`: the font size on the target; `wrapWidth`: the rectangle's width in local units
// (0 or less: no wrapping).
TextRequest textRequestFor(const Text& t, float pixels, float wrapWidth);

}  // namespace engine::render

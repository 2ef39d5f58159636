// Linear scaling of a part of a picture, the software target's way, one window at a time.
//
// The software target scales a picture drawn across its edge into a surface of the picture's full
// scaled size before it copies the part on screen: a circle 5000 pixels across is 100 MB for one
// frame. scaleLinearWindow makes only the window that lands on screen, with the target's own
// arithmetic (16.16 fixed-point steps, the first output pixel's centre half a step in, 7-bit
// weights, rows mixed first and columns second, one truncation at the end, edge pixels held), so
// the window holds exactly the pixels the full scale would have there.
// Meets: the painter (scaled copies on a software target).
#pragma once

#include <cstdint>

#include "engine/render/target_pixels.h"

namespace engine::render {

// 8-bit, 4-channel pixels (any channel order): `pixels` is the top-left of the part.
struct PixelsView {
    const std::uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int width = 0, height = 0;
};
struct ScaledSize {
    int width = 0, height = 0;
};
// A rectangle of the scaled picture, in its pixels from the top-left. Mirrored (left to right, or
// top to bottom): the rectangle is of the scaled picture's mirror image, each pixel the one its
// mirror position has in the unmirrored scale.
struct ScaledWindow {
    int x = 0, y = 0, width = 0, height = 0;
    bool mirrorX = false, mirrorY = false;
};

// Writes `window` of `from` scaled to `size` into `out` (window.width x window.height pixels,
// `outPitch` bytes a row). The window must lie within the scaled size.
void scaleLinearWindow(const PixelsView& from, ScaledSize size, const ScaledWindow& window,
                       std::uint8_t* out, int outPitch);

// Lays `window` of `from` (RGBA bytes in `fromOrder`) scaled to `size` over the target, the
// window's top-left pixel at target pixel (atX, atY), modulated by `tint` and blended
// (target_pixels.h), within `clip`: the pixels a blended, tinted copy of the window that
// scaleLinearWindow makes would leave. Pixels of no alpha are skipped.
void layScaledWindow(const PixelsView& from, ChannelOrder fromOrder, ScaledSize size,
                     const ScaledWindow& window, Tint tint, const ClipBox& clip, int atX, int atY,
                     TargetPixels& target);

}  // namespace engine::render

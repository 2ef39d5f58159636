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
// A rectangle of the scaled picture, in its pixels from the top-left.
struct ScaledWindow {
    int x = 0, y = 0, width = 0, height = 0;
};

// Writes `window` of `from` scaled to `size` into `out` (window.width x window.height pixels,
// `outPitch` bytes a row). The window must lie within the scaled size.
void scaleLinearWindow(const PixelsView& from, ScaledSize size, const ScaledWindow& window,
                       std::uint8_t* out, int outPitch);

}  // namespace engine::render

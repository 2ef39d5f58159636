// The pixels of a software target, and the target's own way of laying a texel over one of them.
//
// A texel is modulated by the tint (each channel times the tint's, over 255, truncated), then
// blended by its alpha: colour = texel * alpha / 255 + pixel * (255 - alpha) / 255, alpha = alpha +
// pixel alpha * (255 - alpha) / 255, each term truncated on its own; a texel of full alpha is
// laid as it is and one of none leaves the pixel alone. This is the arithmetic of the software
// target's tinted copies, so pixels laid here match the ones it would draw.
// Meets: turned copies (turned_copy.h) and scaled windows laid in place (linear_scale.h).
#pragma once

#include <cstdint>

namespace engine::render {

// Byte positions of the channels in a 4-byte pixel (alpha -1: the pixels keep no alpha).
struct ChannelOrder {
    int r = 0, g = 1, b = 2, a = 3;
};

// 8-bit, 4-channel target pixels.
struct TargetPixels {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    ChannelOrder order;
};

struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool white() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// A rectangle of target pixels drawing is confined to.
struct ClipBox {
    int x = 0, y = 0, w = 0, h = 0;
};

inline unsigned div255(unsigned v) {
    return v / 255u;
}

// Lays a texel (its channels already read) over the pixel at `out`, modulated by `tint`, blended
// or (blend false) replacing the pixel.
inline void layTexel(unsigned r, unsigned g, unsigned b, unsigned a, Tint tint, bool blend,
                     const ChannelOrder& to, std::uint8_t* out) {
    if (tint.r != 255) r = div255(r * tint.r);
    if (tint.g != 255) g = div255(g * tint.g);
    if (tint.b != 255) b = div255(b * tint.b);
    if (tint.a != 255) a = div255(a * tint.a);
    if (blend && a != 255) {
        if (a == 0) return;
        const unsigned keep = 255u - a;
        r = div255(r * a) + div255(keep * out[to.r]);
        g = div255(g * a) + div255(keep * out[to.g]);
        b = div255(b * a) + div255(keep * out[to.b]);
        if (to.a >= 0) a = a + div255(keep * out[to.a]);
    }
    out[to.r] = std::uint8_t(r);
    out[to.g] = std::uint8_t(g);
    out[to.b] = std::uint8_t(b);
    if (to.a >= 0) out[to.a] = std::uint8_t(a);
}

}  // namespace engine::render

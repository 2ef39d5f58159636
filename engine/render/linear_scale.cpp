#include "engine/render/linear_scale.h"

#include <cstddef>
#include <vector>

namespace engine::render {
namespace {

// One axis, for output pixels first .. first + count - 1 of a scale from `source` to `scaled`
// pixels: per pixel the two source pixels it mixes and the second's weight out of 128.
struct Taps {
    std::vector<int> a, b, w;
};
Taps taps(int source, int scaled, int first, int count) {
    Taps t;
    t.a.resize(std::size_t(count));
    t.b.resize(std::size_t(count));
    t.w.resize(std::size_t(count));
    const std::int64_t step = (std::int64_t(source) << 16) / scaled;
    const std::int64_t start = ((step * 0x8000 + 0x8000) >> 16) - 0x8000;
    for (int i = 0; i < count; ++i) {
        std::int64_t at = start + std::int64_t(first + i) * step;
        int index = int(at >> 16), a = 0, b = 0, w = 0;
        if (at < 0 || source < 2) {
            a = b = 0;  // before the first centre: the first pixel
        } else if (index > source - 2) {
            a = b = source - 1;  // past the last centre: the last pixel
        } else {
            a = index;
            b = index + 1;
            w = int((at >> 9) & 127);
        }
        t.a[std::size_t(i)] = a;
        t.b[std::size_t(i)] = b;
        t.w[std::size_t(i)] = w;
    }
    return t;
}

}  // namespace

void scaleLinearWindow(const PixelsView& from, ScaledSize size, const ScaledWindow& window,
                       std::uint8_t* out, int outPitch) {
    if (from.width < 1 || from.height < 1 || size.width < 1 || size.height < 1) return;
    if (window.width < 1 || window.height < 1) return;
    Taps cols = taps(from.width, size.width, window.x, window.width);
    Taps rows = taps(from.height, size.height, window.y, window.height);
    // The source columns the window reads; each output row mixes its two source rows over them
    // once (kept whole, as the target keeps them), then each pixel mixes two of those.
    const int first = cols.a.front(), last = cols.b.back();
    std::vector<int> line(std::size_t(last - first + 1) * 4);
    for (int y = 0; y < window.height; ++y) {
        const std::uint8_t* r0 = from.pixels + rows.a[std::size_t(y)] * from.pitch;
        const std::uint8_t* r1 = from.pixels + rows.b[std::size_t(y)] * from.pitch;
        const int wy = rows.w[std::size_t(y)];
        for (int x = first; x <= last; ++x)
            for (int c = 0; c < 4; ++c)
                line[std::size_t(x - first) * 4 + std::size_t(c)] =
                    r0[x * 4 + c] * (128 - wy) + r1[x * 4 + c] * wy;
        std::uint8_t* o = out + y * outPitch;
        for (int x = 0; x < window.width; ++x, o += 4) {
            const int* a = &line[std::size_t(cols.a[std::size_t(x)] - first) * 4];
            const int* b = &line[std::size_t(cols.b[std::size_t(x)] - first) * 4];
            const int wx = cols.w[std::size_t(x)];
            for (int c = 0; c < 4; ++c) o[c] = std::uint8_t((a[c] * (128 - wx) + b[c] * wx) >> 14);
        }
    }
}

}  // namespace engine::render

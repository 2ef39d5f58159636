#include "engine/render/linear_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace engine::render {
namespace {

// One axis, for output pixels first .. first + count - 1 of a scale from `source` to `scaled`
// pixels: per pixel the two source pixels it mixes and the second's weight out of 128.
struct Taps {
    std::vector<int> a, b, w;
};
Taps taps(int source, int scaled, int first, int count);

// The taps of output pixels first .. first + count - 1 of the scale's mirror image: those of the
// mirror positions, in reverse.
Taps tapsOf(int source, int scaled, int first, int count, bool mirror) {
    if (!mirror) return taps(source, scaled, first, count);
    Taps t = taps(source, scaled, scaled - first - count, count);
    std::reverse(t.a.begin(), t.a.end());
    std::reverse(t.b.begin(), t.b.end());
    std::reverse(t.w.begin(), t.w.end());
    return t;
}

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

// The rows of a window, one at a time: each output row mixes its two source rows over the source
// columns the window reads (kept whole, as the target keeps them), then each pixel mixes two of
// those.
class WindowRows {
  public:
    WindowRows(const PixelsView& from, ScaledSize size, const ScaledWindow& window)
        : from_(from),
          cols_(tapsOf(from.width, size.width, window.x, window.width, window.mirrorX)),
          rows_(tapsOf(from.height, size.height, window.y, window.height, window.mirrorY)),
          first_(*std::min_element(cols_.a.begin(), cols_.a.end())),
          last_(*std::max_element(cols_.b.begin(), cols_.b.end())),
          line_(std::size_t(last_ - first_ + 1) * 4) {}

    // Mixes the source rows of output row y (from the window's top).
    void mixRow(int y) {
        const std::uint8_t* r0 = from_.pixels + rows_.a[std::size_t(y)] * from_.pitch;
        const std::uint8_t* r1 = from_.pixels + rows_.b[std::size_t(y)] * from_.pitch;
        const int wy = rows_.w[std::size_t(y)];
        for (int x = first_; x <= last_; ++x)
            for (int c = 0; c < 4; ++c)
                line_[std::size_t(x - first_) * 4 + std::size_t(c)] =
                    r0[x * 4 + c] * (128 - wy) + r1[x * 4 + c] * wy;
    }
    // Output pixel x (from the window's left) of the row mixed last.
    void pixel(int x, std::uint8_t* o) const {
        const int* a = &line_[std::size_t(cols_.a[std::size_t(x)] - first_) * 4];
        const int* b = &line_[std::size_t(cols_.b[std::size_t(x)] - first_) * 4];
        const int wx = cols_.w[std::size_t(x)];
        for (int c = 0; c < 4; ++c) o[c] = std::uint8_t((a[c] * (128 - wx) + b[c] * wx) >> 14);
    }

    // Output pixels x .. end - 1 that mix the same two source columns, for every such stretch of
    // the window in order.
    struct Stretch {
        int x, end;
    };
    std::vector<Stretch> stretches() const {
        std::vector<Stretch> out;
        const int n = int(cols_.a.size());
        for (int x = 0; x < n;) {
            int end = x + 1;
            while (end < n && cols_.a[std::size_t(end)] == cols_.a[std::size_t(x)] &&
                   cols_.b[std::size_t(end)] == cols_.b[std::size_t(x)])
                ++end;
            out.push_back({x, end});
            x = end;
        }
        return out;
    }
    // The mixed value both columns of output pixel x share (the pixel is that over 128), or null
    // when they differ.
    const int* flat(int x) const {
        const int* a = &line_[std::size_t(cols_.a[std::size_t(x)] - first_) * 4];
        const int* b = &line_[std::size_t(cols_.b[std::size_t(x)] - first_) * 4];
        return a == b || same(a, b) ? a : nullptr;
    }
    static bool same(const int* a, const int* b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
    }

  private:
    const PixelsView& from_;
    Taps cols_, rows_;
    int first_, last_;
    std::vector<int> line_;
};

bool drawable(const PixelsView& from, ScaledSize size, const ScaledWindow& window) {
    return from.width >= 1 && from.height >= 1 && size.width >= 1 && size.height >= 1 &&
           window.width >= 1 && window.height >= 1;
}

}  // namespace

void scaleLinearWindow(const PixelsView& from, ScaledSize size, const ScaledWindow& window,
                       std::uint8_t* out, int outPitch) {
    if (!drawable(from, size, window)) return;
    WindowRows rows(from, size, window);
    for (int y = 0; y < window.height; ++y) {
        rows.mixRow(y);
        std::uint8_t* o = out + y * outPitch;
        for (int x = 0; x < window.width; ++x, o += 4) rows.pixel(x, o);
    }
}

void layScaledWindow(const PixelsView& from, ChannelOrder order, ScaledSize size,
                     const ScaledWindow& window, Tint tint, const ClipBox& clip, int atX, int atY,
                     TargetPixels& target) {
    if (!drawable(from, size, window) || tint.a == 0) return;
    // The window's pixels that land within the clip and the target.
    const int x0 = std::max({atX, clip.x, 0}), y0 = std::max({atY, clip.y, 0});
    const int x1 = std::min({atX + window.width, clip.x + clip.w, target.width});
    const int y1 = std::min({atY + window.height, clip.y + clip.h, target.height});
    if (x0 >= x1 || y0 >= y1) return;
    const ScaledWindow part{window.x + x0 - atX, window.y + y0 - atY, x1 - x0, y1 - y0,
                            window.mirrorX,      window.mirrorY};
    WindowRows rows(from, size, part);
    const std::vector<WindowRows::Stretch> stretches = rows.stretches();
    const ChannelOrder& to = target.order;
    std::uint8_t texel[4];
    for (int y = 0; y < part.height; ++y) {
        rows.mixRow(y);
        std::uint8_t* row = target.pixels + std::ptrdiff_t(y0 + y) * target.pitch + x0 * 4;
        for (size_t i = 0; i < stretches.size();) {
            const int* value = rows.flat(stretches[i].x);
            if (!value) {
                // Pixels that mix two different texels: each its own.
                for (int x = stretches[i].x; x < stretches[i].end; ++x) {
                    rows.pixel(x, texel);
                    const unsigned a = order.a >= 0 ? texel[order.a] : 255u;
                    if (a != 0)
                        layTexel(texel[order.r], texel[order.g], texel[order.b], a, tint, true, to,
                                 row + std::ptrdiff_t(x) * 4);
                }
                ++i;
                continue;
            }
            // A run of pixels showing one texel (the inside of a magnified shape): laid once and
            // repeated where it covers what is under it, skipped where it shows nothing.
            const int x = stretches[i].x;
            int end = stretches[i].end;
            for (++i; i < stretches.size(); ++i) {
                const int* next = rows.flat(stretches[i].x);
                if (!next || !WindowRows::same(next, value)) break;
                end = stretches[i].end;
            }
            for (int c = 0; c < 4; ++c) texel[c] = std::uint8_t(value[c] >> 7);
            const unsigned a = order.a >= 0 ? texel[order.a] : 255u;
            const unsigned shownAlpha = tint.a == 255 ? a : div255(a * tint.a);
            if (shownAlpha == 0) continue;
            std::uint8_t* out = row + std::ptrdiff_t(x) * 4;
            if (shownAlpha == 255) {
                // The same pixel over the whole run, whatever was under it.
                layTexel(texel[order.r], texel[order.g], texel[order.b], a, tint, true, to, out);
                std::uint32_t pixel;
                std::memcpy(&pixel, out, 4);
                for (int k = 1; k < end - x; ++k)
                    std::memcpy(out + std::ptrdiff_t(k) * 4, &pixel, 4);
                continue;
            }
            for (int k = 0; k < end - x; ++k)
                layTexel(texel[order.r], texel[order.g], texel[order.b], a, tint, true, to,
                         out + std::ptrdiff_t(k) * 4);
        }
    }
}

}  // namespace engine::render

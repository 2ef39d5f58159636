#include "engine/render/turned_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::render {
namespace {

// The target pixels x (their centres at x + 0.5) where start + d * (x + 0.5) lies in [lo, hi).
void spanWithin(double start, double d, double lo, double hi, long long& x0, long long& x1) {
    if (std::fabs(d) < 1e-12) {
        if (start < lo || start >= hi) x0 = x1 = 0;
        return;
    }
    double a = (lo - start) / d, b = (hi - start) / d;
    if (a > b) std::swap(a, b);
    // Centres c in [a, b): x from ceil(a - 0.5) up to, not including, ceil(b - 0.5).
    double from = std::ceil(a - 0.5), to = std::ceil(b - 0.5);
    from = std::clamp(from, -1e9, 1e9);
    to = std::clamp(to, -1e9, 1e9);
    x0 = std::max(x0, (long long)from);
    x1 = std::min(x1, (long long)to);
}

// How the texels of a row reach the target: untinted in the target's own order (copied whole
// where they cover), untinted in another order, or modulated by a tint.
enum class Texels { Plain, Reordered, Modulated };

struct Row {
    const PixelsView& picture;
    ChannelOrder from, to;
    Tint tint;
    bool blend;
    int sFirst, sLast, tFirst, tLast;
};

template <Texels kind>
void copyRow(const Row& row, std::int64_t s, std::int64_t t, std::int64_t stepS, std::int64_t stepT,
             long long count, std::uint8_t* out) {
    const int pr = row.from.r, pg = row.from.g, pb = row.from.b, pa = row.from.a;
    const Tint tint = row.tint;
    for (long long i = 0; i < count; ++i, s += stepS, t += stepT, out += 4) {
        const int si = std::clamp(int(s >> 16), row.sFirst, row.sLast);
        const int ti = std::clamp(int(t >> 16), row.tFirst, row.tLast);
        const std::uint8_t* in =
            row.picture.pixels + std::ptrdiff_t(ti) * row.picture.pitch + si * 4;
        unsigned a = pa >= 0 ? in[pa] : 255u;
        if constexpr (kind == Texels::Plain) {
            if (a == 255 || !row.blend) {
                std::memcpy(out, in, 4);
                continue;
            }
        }
        layTexel(in[pr], in[pg], in[pb], a, kind == Texels::Modulated ? tint : Tint{}, row.blend,
                 row.to, out);
    }
}

}  // namespace

bool copyTurned(const PixelsView& picture, ChannelOrder po, const TurnedPlacement& at, Tint tint,
                bool blend, const ClipBox& clip, TargetPixels& target) {
    const double sx = at.alongS.x, sy = at.alongS.y, tx = at.alongT.x, ty = at.alongT.y;
    const double det = sx * ty - sy * tx;
    if (std::fabs(det) < 1e-9 || picture.width < 1 || picture.height < 1) return false;
    if (tint.a == 0) return true;
    // Texel position of a target point p: s = ((p - o) x alongT) / det, t = (alongS x (p - o)) /
    // det.
    const double dsdx = ty / det, dtdx = -sy / det;
    const double dsdy = -tx / det, dtdy = sx / det;
    const double ox = at.origin.x, oy = at.origin.y;
    const double s0 = std::min(at.s0, at.s1), s1 = std::max(at.s0, at.s1);
    const double t0 = std::min(at.t0, at.t1), t1 = std::max(at.t0, at.t1);
    // Texels the quad may read, kept within the picture.
    const int sFirst = std::clamp(int(std::floor(s0)), 0, picture.width - 1);
    const int sLast = std::clamp(int(std::ceil(s1)) - 1, sFirst, picture.width - 1);
    const int tFirst = std::clamp(int(std::floor(t0)), 0, picture.height - 1);
    const int tLast = std::clamp(int(std::ceil(t1)) - 1, tFirst, picture.height - 1);

    int cx0 = std::max(0, clip.x), cy0 = std::max(0, clip.y);
    int cx1 = std::min(target.width, clip.x + clip.w),
        cy1 = std::min(target.height, clip.y + clip.h);
    if (cx0 >= cx1 || cy0 >= cy1) return true;
    // The rows the parallelogram spans.
    double ys[4] = {oy + t0 * ty + s0 * sy, oy + t0 * ty + s1 * sy, oy + t1 * ty + s0 * sy,
                    oy + t1 * ty + s1 * sy};
    double yMin = *std::min_element(ys, ys + 4), yMax = *std::max_element(ys, ys + 4);
    int rowFirst = std::max(cy0, int(std::floor(yMin)));
    int rowEnd = std::min(cy1, int(std::ceil(yMax)) + 1);

    const int pr = po.r, pg = po.g, pb = po.b, pa = po.a;
    const int qr = target.order.r, qg = target.order.g, qb = target.order.b, qa = target.order.a;
    const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const bool plainTexels = untinted && pr == qr && pg == qg && pb == qb && pa == qa && pa >= 0;
    const std::int64_t stepS = std::llround(dsdx * 65536.0), stepT = std::llround(dtdx * 65536.0);
    for (int y = rowFirst; y < rowEnd; ++y) {
        const double py = y + 0.5;
        // Texel position at the row's x = -0.5 (so that x + 0.5 counts from 0).
        const double sRow = (-ox) * dsdx + (py - oy) * dsdy;
        const double tRow = (-ox) * dtdx + (py - oy) * dtdy;
        long long x0 = cx0, x1 = cx1;
        spanWithin(sRow, dsdx, s0, s1, x0, x1);
        spanWithin(tRow, dtdx, t0, t1, x0, x1);
        if (x0 >= x1) continue;
        const double c = double(x0) + 0.5;
        std::int64_t s = std::llround((sRow + c * dsdx) * 65536.0);
        std::int64_t t = std::llround((tRow + c * dtdx) * 65536.0);
        std::uint8_t* out = target.pixels + std::ptrdiff_t(y) * target.pitch + x0 * 4;
        Row row{picture, po, target.order, tint, blend, sFirst, sLast, tFirst, tLast};
        if (plainTexels)
            copyRow<Texels::Plain>(row, s, t, stepS, stepT, x1 - x0, out);
        else if (untinted && pa >= 0)
            copyRow<Texels::Reordered>(row, s, t, stepS, stepT, x1 - x0, out);
        else
            copyRow<Texels::Modulated>(row, s, t, stepS, stepT, x1 - x0, out);
    }
    return true;
}

}  // namespace engine::render

// Turned copies: every target pixel whose centre lies inside the placed picture shows the texel
// under that centre, and no other pixel is touched; the tint, the blending, the clip and the
// channel orders of both sides hold.
#include "engine/render/turned_copy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace engine;
using namespace engine::render;

// Draws small pictures through copyTurned onto a 40 x 30 target held in plain memory and compares
// the pixels with answers worked out separately. The first test solves each placement backwards,
// from pixel centre to texel, and reads the texel's column and row back from the drawn colour. The
// second stretches one texel over the whole target, so that only tint, blending, clip and channel
// order decide a pixel. Both fill the target with a known state before copying, and a pixel that
// still holds it counts as untouched.
constexpr int kW = 40, kH = 30;

// A picture whose every texel is told apart by its colour: red its column, green its row.
struct Picture {
    int w, h;
    std::vector<std::uint8_t> rgba;
    // Texel (3, 2) becomes (13, 12, 200, 255). Reading a position back as colour minus 10 works up
    // to 246 columns or rows; after that the byte wraps.
    Picture(int width, int height) : w(width), h(height), rgba(std::size_t(w * h * 4)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &rgba[std::size_t((y * w + x) * 4)];
                p[0] = std::uint8_t(10 + x), p[1] = std::uint8_t(10 + y), p[2] = 200, p[3] = 255;
            }
    }
    PixelsView view() const { return {rgba.data(), w * 4, w, h}; }
};

struct Target {
    // Starts with alpha 0 everywhere, so after an opaque picture is copied a non-zero alpha marks
    // a touched pixel.
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(kW * kH * 4, 0);
    TargetPixels pixels() { return {rgba.data(), kW * 4, kW, kH, {}}; }
    const std::uint8_t* at(int x, int y) const { return &rgba[std::size_t((y * kW + x) * 4)]; }
};

struct Case {
    const char* what;
    // The origin is where texel position (0, 0) lands, even when the part drawn starts at (2, 1);
    // alongS and alongT are the pixel steps for one texel along a row and down a column.
    Vec2 origin, alongS, alongT;
    float s0, t0, s1, t1;
};

// Where the centre of (x, y) falls in texel positions, found by solving the placement directly.
bool texelUnder(const Case& c, int x, int y, double& s, double& t) {
    // Solves p = s * alongS + t * alongT by Cramer's rule. For the quarter turn, pixel (19, 2)
    // gives px = -0.5, py = 0.5 and det = 1, so s = 0.5 and t = 0.5: the first texel. The
    // determinant must not be zero.
    double px = x + 0.5 - c.origin.x, py = y + 0.5 - c.origin.y;
    double det = double(c.alongS.x) * c.alongT.y - double(c.alongS.y) * c.alongT.x;
    s = (px * c.alongT.y - py * c.alongT.x) / det;
    t = (double(c.alongS.x) * py - double(c.alongS.y) * px) / det;
    // Half open, so a centre exactly on the far edge is outside.
    return s >= std::min(c.s0, c.s1) && s < std::max(c.s0, c.s1) && t >= std::min(c.t0, c.t1) &&
           t < std::max(c.t0, c.t1);
}

TEST(TurnedCopy, EachCoveredPixelShowsTheTexelUnderItsCentreAndNoOtherPixelIsTouched) {
    const float k = std::sqrt(0.5f);
    const Case cases[] = {
        {"unturned, one texel a pixel", {3, 4}, {1, 0}, {0, 1}, 0, 0, 12, 10},
        {"a quarter turn", {20, 2}, {0, 1}, {-1, 0}, 0, 0, 12, 10},
        {"a half turn", {30, 25}, {-1, 0}, {0, -1}, 0, 0, 12, 10},
        {"mirrored", {25, 3}, {-1.5f, 0}, {0, 2}, 0, 0, 12, 10},
        {"an eighth of a turn", {20.3f, 1.7f}, {k, k}, {-k, k}, 0, 0, 12, 10},
        {"turned and enlarged", {18.2f, 0.4f}, {2.1f, 0.9f}, {-0.9f, 2.1f}, 2, 1, 9, 7},
        {"turned and reduced, across the target's left edge",
         {-1.3f, 8.1f},
         {0.35f, -0.2f},
         {0.2f, 0.35f},
         0,
         0,
         12,
         10},
        {"a part of the picture, sheared", {6.6f, 5.5f}, {1.3f, 0.4f}, {0.2f, 1.1f}, 3, 2, 11, 9},
    };
    Picture picture(12, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Target target;
        TargetPixels out = target.pixels();
        TurnedPlacement at{c.origin, c.alongS, c.alongT, c.s0, c.t0, c.s1, c.t1};
        ASSERT_TRUE(copyTurned(picture.view(), {}, at, {}, true, {0, 0, kW, kH}, out));
        int covered = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                double s = 0, t = 0;
                const std::uint8_t* p = target.at(x, y);
                if (!texelUnder(c, x, y, s, t)) {
                    // A centre a hair from the edge may go either way.
                    if (p[3] != 0) {
                        double e = 1e-3;
                        bool near = false;
                        for (double dx : {-e, e})
                            for (double dy : {-e, e}) {
                                double s2, t2;
                                // Moving the origin by (-dx, -dy) is the same as moving the
                                // pixel's centre by (dx, dy). A touched pixel passes if one of the
                                // four nudged centres falls inside.
                                near |=
                                    texelUnder({c.what,
                                                {float(c.origin.x - dx), float(c.origin.y - dy)},
                                                c.alongS,
                                                c.alongT,
                                                c.s0,
                                                c.t0,
                                                c.s1,
                                                c.t1},
                                               x, y, s2, t2);
                            }
                        EXPECT_TRUE(near) << "touched outside at " << x << "," << y;
                    }
                    continue;
                }
                ++covered;
                ASSERT_EQ(p[3], 255) << "not drawn at " << x << "," << y;
                // The texel, or its neighbour when the centre falls a hair from a texel's edge.
                int col = p[0] - 10, row = p[1] - 10;
                // col + 0.5 is the middle of the texel shown. With s = 3.2, column 3 is 0.3 away
                // and passes, while column 2 is 0.7 away and fails.
                EXPECT_LE(std::fabs(col + 0.5 - s), 0.5 + 1e-3) << x << "," << y;
                EXPECT_LE(std::fabs(row + 0.5 - t), 0.5 + 1e-3) << x << "," << y;
            }
        // Without a covered pixel the colour checks above would never have run.
        EXPECT_GT(covered, 0);
    }
}

TEST(TurnedCopy, TintBlendingClipAndChannelOrders) {
    // One texel of half alpha, stretched over the whole target.
    std::vector<std::uint8_t> texel = {200, 100, 50, 128};
    PixelsView half{texel.data(), 4, 1, 1};
    // One texel is 40 pixels wide and 30 high here, so every centre lies inside it: x = 39 gives s
    // = 39.5 / 40.
    TurnedPlacement all{{0, 0}, {float(kW), 0}, {0, float(kH)}, 0, 0, 1, 1};
    struct Expect {
        const char* what;
        Tint tint;
        bool blend;
        ClipBox clip;
        // The expected values are compared exactly, with each division truncated. Blended blue is
        // 50 * 128 / 255 = 25 plus 127 * 100 / 255 = 49, which makes 74.
        std::uint8_t r, g, b, a;  // inside the clip; outside stays as it was
    };
    // Over a background of (0, 0, 100, 255):
    const Expect cases[] = {
        {"blended: the texel's share over what was there",
         {},
         true,
         {0, 0, kW, kH},
         200 * 128 / 255,
         100 * 128 / 255,
         50 * 128 / 255 + 127 * 100 / 255,
         255},
        {"tinted: colour and alpha modulated first",
         {255, 0, 255, 255},
         true,
         {0, 0, kW, kH},
         200 * 128 / 255,
         0,
         50 * 128 / 255 + 127 * 100 / 255,
         255},
        {"faded to nothing: untouched", {255, 255, 255, 0}, true, {0, 0, kW, kH}, 0, 0, 100, 255},
        {"copied unblended", {}, false, {0, 0, kW, kH}, 200, 100, 50, 128},
        {"within the clip only", {}, false, {5, 6, 7, 8}, 200, 100, 50, 128},
        {"a clip off the target", {}, false, {-20, -20, 10, 10}, 0, 0, 100, 255},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.what);
        Target target;
        for (int i = 0; i < kW * kH; ++i) target.rgba[std::size_t(i * 4 + 2)] = 100;
        for (int i = 0; i < kW * kH; ++i) target.rgba[std::size_t(i * 4 + 3)] = 255;
        TargetPixels out = target.pixels();
        // True does not mean that pixels were written: the fully faded tint and the clip off the
        // target return it too, and leave the background as it was.
        ASSERT_TRUE(copyTurned(half, {}, all, e.tint, e.blend, e.clip, out));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                bool in = x >= e.clip.x && x < e.clip.x + e.clip.w && y >= e.clip.y &&
                          y < e.clip.y + e.clip.h;
                const std::uint8_t* p = target.at(x, y);
                std::uint8_t want[4] = {e.r, e.g, e.b, e.a};
                if (!in) want[0] = 0, want[1] = 0, want[2] = 100, want[3] = 255;
                for (int ch = 0; ch < 4; ++ch)
                    ASSERT_EQ(int(p[ch]), int(want[ch]))
                        << "channel " << ch << " at " << x << "," << y;
            }
    }

    // A picture stored BGRA onto a target stored ARGB without alpha (XRGB).
    std::vector<std::uint8_t> bgra = {30, 20, 10, 255};
    Target target;
    TargetPixels out = target.pixels();
    // Each entry is the byte that holds red, green, blue and alpha in turn, with -1 for a channel
    // the target lacks. The source's red, 10 in byte 2, therefore lands in byte 1.
    out.order = {1, 2, 3, -1};
    ASSERT_TRUE(
        copyTurned({bgra.data(), 4, 1, 1}, {2, 1, 0, 3}, all, {}, true, {0, 0, kW, kH}, out));
    const std::uint8_t* p = target.at(kW / 2, kH / 2);
    EXPECT_EQ(int(p[0]), 0) << "no alpha is written where the target keeps none";
    EXPECT_EQ(int(p[1]), 10);
    EXPECT_EQ(int(p[2]), 20);
    EXPECT_EQ(int(p[3]), 30);

    // A placement with no area draws nothing.
    TurnedPlacement flat{{5, 5}, {1, 1}, {2, 2}, 0, 0, 1, 1};
    // The two directions are parallel, so the determinant is 1 * 2 - 1 * 2 = 0 and no pixel can be
    // mapped back to a texel.
    EXPECT_FALSE(copyTurned(half, {}, flat, {}, true, {0, 0, kW, kH}, out));
}

}  // namespace

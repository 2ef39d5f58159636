// Small value types of the 2D engine: vectors, colours, rectangles and the 2D affine transform.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Starts at zero. The arithmetic works per component and returns new values; only += and -= change
// the vector itself.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact float comparison without tolerance, so results reached by different calculations may
    // differ in the last bits and compare unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    static constexpr Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    // t is not clamped: from 0 to 10, t = 1.5 gives 15. The same holds for the other lerps here;
    // use clamp01 first where overshoot is unwanted.
    static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Left implicit so that a Vec2 can be passed where a Vec3 is expected, with z = 0. The way
    // back is the explicit xy(), which drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: 2D points widen freely
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

// RGBA, each channel 0..1.
struct Color {
    // The default is opaque white, unlike the vectors, which start at zero.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle: x, y is the lower-left corner (y grows upwards in world space).
struct Rect {
    // The corner and size form relies on w and h not being negative: with a negative one,
    // contains() is false for every point.
    float x = 0, y = 0, w = 0, h = 0;
    // All four edges count as inside, so a point on the border shared by two neighbouring
    // rectangles is in both.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
    constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + w, y + h}; }
    // Rectangles that only touch along an edge or at a corner overlap too, in line with
    // contains().
    constexpr bool overlaps(const Rect& o) const {
        return x <= o.x + o.w && o.x <= x + w && y <= o.y + o.h && o.y <= y + h;
    }
    // The smallest rectangle holding the four corners of a turned or scaled quad.
    static Rect bounding(const Vec2 (&c)[4]) {
        // Seeded from the first corner rather than zero, which would pull the origin into the
        // result. Corners (3,1), (5,2), (4,4) and (2,3) give x 2, y 1, w 3, h 3.
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (const Vec2& p : c) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    // The defaults form the identity map. (a, b) is where the x axis goes and (c, d) where the y
    // axis goes.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // For directions and sizes: tx and ty are left out, as moving the origin does not alter them.
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Order matters. With P moving by (10, 0) and S scaling by 2, P * S takes (1, 0) to (12, 0),
    // while S * P takes it to (22, 0).
    constexpr Affine operator*(const Affine& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        // A map that flattens the plane, such as one with a zero scale, has no inverse. The
        // identity is returned instead of dividing by a determinant near zero, so callers get no
        // sign of the failure.
        if (std::fabs(det) < 1e-12f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is the old one sent through the inverted matrix and negated. For scale 2
        // and tx 10 it is -5, so 12 goes back to 12 * 0.5 - 5 = 1.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Scales first, then turns counter-clockwise (y up), then moves. With t (10, 0), 90 degrees
    // and s (2, 1), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2), up to rounding.
    static Affine trs(Vec2 t, float degrees, Vec2 s) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
};

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}
// The reverse of lerpf, also unclamped: between 10 and 20, 15 gives 0.5 and 25 gives 1.5. An empty
// range gives 0 instead of a division by zero.
inline float inverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : (v - a) / (b - a);
}

}  // namespace engine

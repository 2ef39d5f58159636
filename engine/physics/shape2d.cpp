#include "engine/physics/shape2d.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float lengthSq(Vec2 v) {
    return dot(v, v);
}

// Below this an edge or an area counts as collapsed (a box of zero width is a segment).
constexpr float kTiny = 1e-12f;

Rect boundsOf(const Vec2* p, int n) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float distanceSqToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len = lengthSq(ab);
    float t = len > kTiny ? std::clamp(dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return lengthSq(p - (a + ab * t));
}

// Strictly inside or on the edge of a convex quad of either winding. A collapsed quad (a segment
// or a point) has no inside; its edges are handled by the distance tests.
bool quadContains(const Vec2* c, Vec2 p) {
    bool anyPos = false, anyNeg = false;
    for (int i = 0; i < 4; ++i) {
        float k = cross(c[(i + 1) % 4] - c[i], p - c[i]);
        if (k > 0) anyPos = true;
        if (k < 0) anyNeg = true;
    }
    return !(anyPos && anyNeg);
}

bool quadCollapsed(const Vec2* c) {
    float area = cross(c[1] - c[0], c[2] - c[0]) + cross(c[2] - c[0], c[3] - c[0]);
    return std::fabs(area) <= kTiny;
}

void project(const Vec2* p, int n, Vec2 axis, float& lo, float& hi) {
    lo = hi = dot(p[0], axis);
    for (int i = 1; i < n; ++i) {
        float d = dot(p[i], axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

bool separatedOn(const Shape2D& a, const Shape2D& b, Vec2 axis) {
    if (lengthSq(axis) <= kTiny) return false;
    float a0, a1, b0, b1;
    project(a.corners, 4, axis, a0, a1);
    project(b.corners, 4, axis, b0, b1);
    return a1 < b0 || b1 < a0;
}

// Separating axes: for two convex polygons in the plane one of their edge normals separates them
// whenever anything does. The centre line is added for the collapsed case of two points.
bool boxesOverlap(const Shape2D& a, const Shape2D& b) {
    for (const Shape2D* s : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            Vec2 e = s->corners[(i + 1) % 4] - s->corners[i];
            if (separatedOn(a, b, {-e.y, e.x})) return false;
        }
    }
    return !separatedOn(a, b, b.center - a.center);
}

bool boxCircleOverlap(const Shape2D& box, const Shape2D& circle) {
    if (!quadCollapsed(box.corners) && quadContains(box.corners, circle.center)) return true;
    float r2 = circle.radius * circle.radius;
    for (int i = 0; i < 4; ++i)
        if (distanceSqToSegment(circle.center, box.corners[i], box.corners[(i + 1) % 4]) <= r2)
            return true;
    return false;
}

}  // namespace

Shape2D makeBoxShape(const Affine& m, Vec2 offset, Vec2 size) {
    Shape2D s;
    s.kind = Shape2D::Kind::Box;
    Vec2 h{std::fabs(size.x) / 2, std::fabs(size.y) / 2};
    s.corners[0] = m.apply({offset.x - h.x, offset.y - h.y});
    s.corners[1] = m.apply({offset.x + h.x, offset.y - h.y});
    s.corners[2] = m.apply({offset.x + h.x, offset.y + h.y});
    s.corners[3] = m.apply({offset.x - h.x, offset.y + h.y});
    s.center = m.apply(offset);
    s.bounds = boundsOf(s.corners, 4);
    return s;
}

Shape2D makeCircleShape(const Affine& m, Vec2 offset, float radius) {
    Shape2D s;
    s.kind = Shape2D::Kind::Circle;
    s.center = m.apply(offset);
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float sy = std::sqrt(m.c * m.c + m.d * m.d);
    s.radius = std::fabs(radius) * std::max(sx, sy);
    s.bounds = {s.center.x - s.radius, s.center.y - s.radius, 2 * s.radius, 2 * s.radius};
    for (Vec2& c : s.corners) c = s.center;
    return s;
}

bool shapesOverlap(const Shape2D& a, const Shape2D& b) {
    using K = Shape2D::Kind;
    if (a.kind == K::Circle && b.kind == K::Circle) {
        float r = a.radius + b.radius;
        return lengthSq(a.center - b.center) <= r * r;
    }
    if (a.kind == K::Box && b.kind == K::Box) return boxesOverlap(a, b);
    return a.kind == K::Box ? boxCircleOverlap(a, b) : boxCircleOverlap(b, a);
}

bool shapeContains(const Shape2D& s, Vec2 p) {
    if (s.kind == Shape2D::Kind::Circle) return lengthSq(p - s.center) <= s.radius * s.radius;
    if (!quadCollapsed(s.corners)) return quadContains(s.corners, p);
    for (int i = 0; i < 4; ++i)
        if (distanceSqToSegment(p, s.corners[i], s.corners[(i + 1) % 4]) <= kTiny) return true;
    return false;
}

}  // namespace engine

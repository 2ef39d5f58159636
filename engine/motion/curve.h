// Authored curves: keyframes with tangents, evaluated the way animation editors draw them.
//
// Between two keys k0 (time t0, value v0, out-tangent o0) and k1 (t1, v1, in-tangent i1) the curve
// is the cubic Hermite spline with end slopes o0 and i1 (value per second): with dt = t1 - t0 and
// s = (t - t0) / dt,
//   v(s) = h00(s) v0 + h10(s) dt o0 + h01(s) v1 + h11(s) dt i1
// (h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2).
// An infinite tangent on either side makes the segment a step (it holds v0 until t1).
// Outside the keys the wrap modes apply: clamp (hold the first or last value), loop (repeat the
// keyed span), pingPong (repeat it back and forth). No keys: 0; one key: its value.
//
// Content: {"keys": [[time, value, inTangent, outTangent], ...], "preWrap": "clamp",
//           "postWrap": "loop"} ("wrap" sets both). A key [time, value] gets smooth tangents: the
// slope between its neighbours (at an end, the slope to its one neighbour, so two such keys make a
// straight line). Keys must be in time order.
#pragma once

#include <vector>

#include "engine/core/schema.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
  public:
    std::vector<Keyframe> keys;
    WrapMode preWrap = WrapMode::Clamp;
    WrapMode postWrap = WrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    float evaluate(float time) const;
    int length() const { return static_cast<int>(keys.size()); }

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // An S-shaped curve (flat at both ends) from (t0, v0) to (t1, v1).
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float t0, float t1, float v);
    // Smooth tangents (the slope between the neighbours) for key i.
    void smoothTangents(int i);
};

template <>
struct FieldCodec<AnimationCurve> {
    static void decode(const Json& j, AnimationCurve& out, LoadContext& ctx);
    static void copy(const AnimationCurve& s, AnimationCurve& d, const CloneMap&) { d = s; }
};

}  // namespace engine

/*
 * Evaluates keyed curves with cubic Hermite segments, builds simple ones and decodes them from
 * JSON. Evaluation first brings the time into the keyed range by the wrap mode, then finds the
 * segment by binary search, so keys must be in time order; the decoder refuses keys that are not.
 * An infinite tangent marks a segment that holds its value, a convention the decoder and the
 * interpolation share.
 */
#include "engine/motion/curve.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

float hermite(const Keyframe& k0, const Keyframe& k1, float t) {
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // Must come before the polynomial, where an infinite tangent would give infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent))
        return t >= k1.time ? k1.value : k0.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float wrapTime(float t, float first, float last, WrapMode mode) {
    float span = last - first;
    if (span <= 0) return first;
    switch (mode) {
        case WrapMode::Clamp:
            return t < first ? first : (t > last ? last : t);
        case WrapMode::Loop: {
            // fmod keeps the sign of its first argument, so times before the first key need one
            // span added. For a range of 1 to 3, t = 0.5 leaves -0.5, then 1.5, and ends at 2.5.
            float r = std::fmod(t - first, span);
            if (r < 0) r += span;
            return first + r;
        }
        case WrapMode::PingPong: {
            // A full cycle is there and back, so the period is two spans and its second half is
            // mirrored. For a range of 1 to 3, t = 4 leaves 3, mirrors to 1 and ends at 2.
            float r = std::fmod(t - first, 2 * span);
            if (r < 0) r += 2 * span;
            return first + (r <= span ? r : 2 * span - r);
        }
    }
    return t;
}

WrapMode wrapFrom(const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s == "clamp") return WrapMode::Clamp;
        if (s == "loop") return WrapMode::Loop;
        if (s == "pingPong") return WrapMode::PingPong;
    }
    // Reports the error and falls back to clamping.
    decodeError(ctx, j, "\"clamp\", \"loop\" or \"pingPong\"");
    return WrapMode::Clamp;
}

}  // namespace

float AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1) return keys[0].value;
    float first = keys.front().time, last = keys.back().time;
    // Only times strictly outside the range wrap, so a looping curve at exactly its last key gives
    // the last value, not the first.
    if (time < first) {
        if (preWrap == WrapMode::Clamp) return keys.front().value;
        time = wrapTime(time, first, last, preWrap);
    } else if (time > last) {
        if (postWrap == WrapMode::Clamp) return keys.back().value;
        time = wrapTime(time, first, last, postWrap);
    }
    // Binary search for the segment holding `time`.
    size_t lo = 0, hi = keys.size() - 1;
    // Keeps keys[lo] at or before `time` and keys[hi] at or after it until they are neighbours.
    // Equal times move lo forward: with keys at 0, 1, 1, 2, time 1 gives the value of the second
    // key at 1.
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (keys[mid].time <= time)
            lo = mid;
        else
            hi = mid;
    }
    if (time <= keys[lo].time) return keys[lo].value;
    if (time >= keys[hi].time) return keys[hi].value;
    return hermite(keys[lo], keys[hi], time);
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // With both tangents equal to the slope the cubic reduces to a straight line. Equal times
    // would divide by zero, so the slope is then 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

// Sets both tangents to the slope between the two neighbours: for (0, 0), (1, 4), (2, 2) the
// middle key gets (2 - 0) / (2 - 0) = 1. An end key stands in for its absent neighbour, so the
// first key here gets 4. An index out of range does nothing.
void AnimationCurve::smoothTangents(int i) {
    if (i < 0 || i >= length()) return;
    auto& k = keys[static_cast<size_t>(i)];
    if (length() == 1) {
        k.inTangent = k.outTangent = 0;
        return;
    }
    const auto& p = keys[static_cast<size_t>(i == 0 ? 0 : i - 1)];
    const auto& n = keys[static_cast<size_t>(i == length() - 1 ? i : i + 1)];
    float slope = n.time != p.time ? (n.value - p.value) / (n.time - p.time) : 0;
    k.inTangent = k.outTangent = slope;
}

void FieldCodec<AnimationCurve>::decode(const Json& j, AnimationCurve& out, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array())
        return decodeError(ctx, j,
                           "a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}");
    out = AnimationCurve();
    // Indices of keys given without tangents. They are smoothed only after the loop, because a
    // tangent needs the key that follows.
    std::vector<int> smooth;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "keys") continue;
        if (k == "preWrap")
            out.preWrap = wrapFrom(*it, ctx);
        else if (k == "postWrap")
            out.postWrap = wrapFrom(*it, ctx);
        else if (k == "wrap")
            out.preWrap = out.postWrap = wrapFrom(*it, ctx);
        else
            ctx.error("unknown curve key '" + k + "'");
    }
    const Json& keys = j["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            decodeError(ctx, k, "a key [time, value] or [time, value, inTangent, outTangent]");
            continue;
        }
        Keyframe kf;
        bool ok = true;
        float* slots[4] = {&kf.time, &kf.value, &kf.inTangent, &kf.outTangent};
        for (size_t n = 0; n < k.size(); ++n) {
            if (k[n].is_number())
                *slots[n] = k[n].get<float>();
            else if (n >= 2 && k[n].is_string() && k[n].get<std::string>() == "step")
                *slots[n] = std::numeric_limits<float>::infinity();
            else
                ok = false;
        }
        if (!ok) {
            decodeError(ctx, k, "numbers (a tangent may be \"step\")");
            continue;
        }
        if (!out.keys.empty() && kf.time < out.keys.back().time) {
            ctx.error("curve keys must be in time order (key " + std::to_string(i) + ")");
            continue;
        }
        // The index is the position in `out.keys`, not in the JSON, since refused keys leave no
        // gap: if the second key is refused, the third gets index 1.
        if (k.size() == 2) smooth.push_back(static_cast<int>(out.keys.size()));
        out.keys.push_back(kf);
    }
    for (int i : smooth) out.smoothTangents(i);
}

}  // namespace engine

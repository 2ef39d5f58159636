/*
 * Maps tween progress to eased progress with closed formulas and ties each ease to its content
 * name. evaluate() settles the two ends first, so the formulas see only t strictly between 0 and
 * 1. One name table serves name(), fromName() and, through it, the content decoder.
 */
#include "engine/motion/ease.h"

#include <cmath>

namespace engine::ease {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness, each moved to its own centre and raised so that neighbours
// meet at 1. The second is centred on 1.5 / 2.75 and dips to 0.75; at its edges, 0.5 / 2.75 away,
// it adds 0.25 and is back at 1.
float bounceOut(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

struct Named {
    Ease ease;
    const char* name;
};
// An ease absent from this table would print as "Linear" and be unknown to fromName().
constexpr Named kNames[] = {
    {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
    {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::OutBounce, "OutBounce"},
    {Ease::OutElastic, "OutElastic"},
};
}  // namespace

float evaluate(Ease e, float t) {
    // The ends are exact for every ease: a finished tween sits exactly on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        case Ease::InBack:
            // Dips below 0 first: at t = 0.42 it gives about -0.1, and it turns positive near t =
            // 0.63.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float c = kBack * 1.525f;
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
            if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
            float u = 2 * t - 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        case Ease::OutBounce:
            return bounceOut(t);
        case Ease::OutElastic: {
            const float c = 2 * kPi / 3;
            // The sine repeats every 0.3 of t while the power of two shrinks it. Near t = 1 it is
            // still about 0.0005 above 1, so the exact end comes from the early return.
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
        }
    }
    return t;
}

const char* name(Ease e) {
    for (auto& n : kNames)
        if (n.ease == e) return n.name;
    return "Linear";
}

std::optional<Ease> fromName(std::string_view s) {
    for (auto& n : kNames)
        if (s == n.name) return n.ease;
    return std::nullopt;
}

}  // namespace engine::ease

namespace engine {

void FieldCodec<Ease, void>::decode(const Json& j, Ease& out, LoadContext& ctx) {
    if (j.is_string()) {
        if (auto e = ease::fromName(j.get<std::string>())) {
            out = *e;
            return;
        }
        // out keeps the value it had, here and for input that is not a string.
        ctx.error("unknown ease '" + j.get<std::string>() + "'");
        return;
    }
    decodeError(ctx, j, "an ease name such as \"InOutSine\"");
}

}  // namespace engine

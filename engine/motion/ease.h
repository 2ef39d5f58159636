// Easing functions: how a tween (or a keyframe segment) moves from its start to its end.
//
// evaluate(ease, t) maps the progress t in 0..1 to the eased progress. Every ease gives exactly 0
// at t = 0 and exactly 1 at t = 1 (the overshooting ones leave 0..1 only in between), so a tween
// that ends lands exactly on its end value. Progress outside 0..1 is clamped.
//
// Content names an ease by its name: "Linear", "InSine", "OutSine", "InOutSine", "InQuad",
// "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InBack", "OutBack", "InOutBack",
// "OutBounce", "OutElastic". An unknown name is a load error.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/schema.h"

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

namespace ease {
float evaluate(Ease e, float t);
const char* name(Ease e);
std::optional<Ease> fromName(std::string_view name);
}  // namespace ease

template <>
struct FieldCodec<Ease, void> {
    static void decode(const Json& j, Ease& out, LoadContext& ctx);
    static void copy(const Ease& s, Ease& d, const CloneMap&) { d = s; }
};

}  // namespace engine

// Reading the values of one authored key, [time, v0, v1, ...], shared by clips and rigs.
#pragma once

#include <string>

#include "engine/core/schema.h"
#include "engine/motion/ease.h"

namespace engine::motion {

// Reads `n` numbers after the key's time into `v`; false (and an error) when one is not a number.
inline bool decodeKeyNumbers(const Json& key, int n, float* v, LoadContext& ctx) {
    for (int i = 0; i < n; ++i) {
        const Json& x = key[static_cast<size_t>(i) + 1];
        if (!x.is_number()) {
            decodeError(ctx, key, "numbers");
            return false;
        }
        v[i] = x.get<float>();
    }
    return true;
}

// Reads the text that ends a key, "step" or an easing's name, into `step` / `ease`, and drops it
// from `count` (the key's number of entries); false (and an error) for an unknown name.
inline bool decodeKeyEase(const Json& key, size_t& count, bool& step, Ease& ease,
                          LoadContext& ctx) {
    std::string e = key[count - 1].get<std::string>();
    if (e == "step")
        step = true;
    else if (auto ez = ease::fromName(e))
        ease = *ez;
    else {
        ctx.error("unknown ease '" + e + "'");
        return false;
    }
    --count;
    return true;
}

}  // namespace engine::motion

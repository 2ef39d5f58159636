// Reading the values of one authored key, [time, v0, v1, ...], shared by clips and rigs.
#pragma once

#include "engine/core/schema.h"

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

}  // namespace engine::motion

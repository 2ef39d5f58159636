// Keyframes: the authored keys of clip tracks and rig timelines, and the one way both are sampled.
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/motion/ease.h"

namespace engine::motion {

// A key [time, values..., ease]: `ease` shapes the way from this key to the next; a step key holds
// its values until the next key.
struct Keyframe {
    float time = 0;
    float v[4] = {};
    Ease ease = Ease::Linear;
    bool step = false;
};

// The first `n` values at `time` of keys in time order (K is Keyframe or a key built on it).
// Before the first key it holds the first key's values, after the last key the last key's; nothing
// is written when there are no keys.
template <class K>
void sampleKeyframes(const std::vector<K>& keys, float time, float* v, int n) {
    static_assert(std::is_base_of_v<Keyframe, K>);
    if (keys.empty()) return;
    const Keyframe* a = &keys.front();
    const Keyframe* b = a;
    if (time <= keys.front().time) {
        b = a;
    } else if (time >= keys.back().time) {
        a = b = &keys.back();
    } else {
        auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                   [](float t, const K& k) { return t < k.time; });
        b = &*it;
        a = &*(it - 1);
    }
    if (a == b || a->step) {
        for (int i = 0; i < n; ++i) v[i] = a->v[i];
        return;
    }
    float span = b->time - a->time;
    float e = ease::evaluate(a->ease, span > 0 ? (time - a->time) / span : 1);
    for (int i = 0; i < n; ++i) v[i] = a->v[i] * (1 - e) + b->v[i] * e;
}

}  // namespace engine::motion

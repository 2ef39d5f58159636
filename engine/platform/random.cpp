#include "engine/platform/random.h"

#include <algorithm>

namespace engine {

Random::Random(std::uint64_t seed, std::uint64_t stream) : stream_(stream) {
    reseed(seed);
}

void Random::reseed(std::uint64_t seed) {
    // The reference PCG32 seeding: any seed and stream give a well-mixed starting state.
    seed_ = seed;
    state_ = 0;
    increment_ = (stream_ << 1u) | 1u;
    nextU32();
    state_ += seed;
    nextU32();
}

std::uint32_t Random::nextU32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span fits in 32 bits unsigned even for the full int range.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Outputs below 2^32 mod span would make the low values more likely; draw again instead.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t r;
    do {
        r = nextU32();
    } while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
}

float Random::value() {
    // 24 bits is what a float holds exactly; dividing by 2^24 - 1 makes 1 reachable, and an IEEE
    // division rounds the same everywhere.
    const std::uint32_t bits = nextU32() >> 8u;
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::range(float min, float max) {
    const float t = value();
    if (t == 1.0f) return max;
    // The product of two floats is exact in a double, so a fused multiply-add (which some
    // compilers emit on ARM) gives the same double as a multiply then an add: the result does not
    // depend on the compiler or the chip.
    const double span = static_cast<double>(max - min);
    const auto r = static_cast<float>(static_cast<double>(min) + span * static_cast<double>(t));
    return std::clamp(r, std::min(min, max), std::max(min, max));
}

}  // namespace engine

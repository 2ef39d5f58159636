// A small seeded generator for motion effects (shakes, particles, wind turbulence).
//
// Motion must look the same on every run with the same seed, whatever the standard library, so
// the draws are written here (PCG32, floats from 24-bit integers) rather than taken from <random>.
#pragma once

#include <cstdint>

namespace engine::motion {

class Rng {
  public:
    explicit Rng(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed) {
        state_ = 0;
        next();
        state_ += seed;
        next();
    }
    std::uint32_t next() {
        std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // Uniform in [0, 1].
    float value() { return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1); }
    // Uniform in [a, b] (either order).
    float range(float a, float b) { return a + (b - a) * value(); }

  private:
    std::uint64_t state_ = 0;
};

}  // namespace engine::motion

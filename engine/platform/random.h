// Seedable random numbers, the same on every platform.
//
// A headless run with `--seed N` must give the same trace on any machine, and a phone build must
// draw what the desktop build draws. The standard distributions are not specified bit for bit (they
// differ between standard libraries), so the generator and every mapping to a range are written
// here: PCG32 (XSH-RR output of a 64-bit LCG), with unbiased integer ranges by rejection and float
// draws from 24-bit integers. The default seed is 1.
//
// Meets: the platform services (platform.h); anything that shuffles, scatters or picks.
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    static constexpr std::uint64_t kDefaultSeed = 1;
    static constexpr std::uint64_t kDefaultStream = 0x5eed5eedcafef00dULL;

    explicit Random(std::uint64_t seed = kDefaultSeed) : Random(seed, kDefaultStream) {}
    // A stream is an independent sequence for the same seed (e.g. a device id that must not move
    // when the game draws one more number).
    Random(std::uint64_t seed, std::uint64_t stream);

    // Restarts the sequence of this stream from `seed`.
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // The next raw 32-bit output.
    std::uint32_t nextU32();

    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included; with max < min, in [max, min].
    float range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float value();

  private:
    std::uint64_t seed_ = kDefaultSeed;
    std::uint64_t stream_ = kDefaultStream;
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one global generator. The same seed gives the same draws on every machine: the
// distributions are our own, not the standard library's implementation-defined ones.
class Random {
  public:
    static void Seed(std::uint64_t seed) { Engine().seed(seed); }
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);

  private:
    static std::mt19937_64& Engine();
};

}  // namespace engine

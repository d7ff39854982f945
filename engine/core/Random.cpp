/*
 * Draws all numbers from one shared engine, so each draw shifts the results of later calls to
 * either Range.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937_64& Random::Engine() {
    // Without a call to Seed, every run starts from this fixed seed.
    static std::mt19937_64 engine(0x5eed);
    return engine;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns before drawing, so an empty range leaves the sequence untouched.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because INT_MIN to INT_MAX spans 4294967295, too much for int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                    static_cast<std::int64_t>(minInclusive));
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do draw = Engine()();
    while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    double unit = static_cast<double>(Engine()() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace engine

#pragma once
// The seeded random source. One generator for the process so that a headless
// run with a given seed is reproducible.

#include <cstdint>

namespace tw::Random {
// The seed the generator starts from.
inline constexpr std::uint64_t kDefaultSeed = 20261222;
// Reseed the generator.
void seed(std::uint64_t seed);
// Uniform integer in [min, maxExclusive); min when the range is empty.
int range(int min, int maxExclusive);
// Uniform float in [min, max].
float range(float min, float max);
// Uniform float in [0, 1].
float value();
}  // namespace tw::Random

/*
 * Serves each draw from one engine built on first use, so results depend on the seed and the order
 * of calls.
 */
#include "platform/core/random.h"

#include <random>

namespace tw {
namespace {
std::mt19937_64& generator() {
  static std::mt19937_64 g(Random::kDefaultSeed);
  return g;
}
}  // namespace

void Random::seed(std::uint64_t s) { generator().seed(s); }

int Random::range(int min, int maxExclusive) {
  // Also keeps the distribution's precondition that its lower bound not exceed its upper.
  if (maxExclusive <= min) return min;
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator());
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, max)(generator());
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace tw

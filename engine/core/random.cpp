/*
 * Both ranges draw from one shared generator with a fixed default seed, so an extra call shifts
 * the results that follow.
 */
#include "engine/core/random.h"

#include <random>

namespace engine::Random {

namespace {
std::mt19937& Engine() {
  static std::mt19937 e(0x5eed1234u);
  return e;
}
}  // namespace

void InitState(uint32_t seed) { Engine().seed(seed); }

int Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both bounds, hence max - 1: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Engine());
}

float Range(float min, float max) { return min + (max - min) * value(); }

float value() { return static_cast<float>(Engine()() / 4294967295.0); }

}  // namespace engine::Random

// Vaulter engine — random numbers.
#pragma once

#include <cstdint>

namespace engine {

// ---- Random -----------------------------------------------------------------------------------------------------
namespace Random {
void InitState(uint32_t seed);
/// Integer in [min, max) — the upper bound is excluded (min when max <= min).
int Range(int min, int max);
/// Float in [min, max] — both bounds included.
float Range(float min, float max);
/// Float in [0, 1].
float value();
}  // namespace Random

}  // namespace engine

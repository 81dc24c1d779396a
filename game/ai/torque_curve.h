// Vaulter — TorqueCurve: how much of an opponent engine's torque one gear gives at a speed.
//
// Points (speed, share of the engine torque) in rising speed, joined by straight lines and held flat beyond the
// first and last; an empty curve gives the full torque everywhere.
#pragma once

#include <vector>

#include "engine/core/reflect.h"

namespace game {

struct TorqueCurve {
  std::vector<float> speeds;
  std::vector<float> values;
  float Evaluate(float speed) const;
};
REFLECT_STRUCT(TorqueCurve, speeds, values)

}  // namespace game

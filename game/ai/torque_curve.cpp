/*
 * Interpolates linearly between speed points, which must ascend, and holds the end values outside
 * them.
 */
#include "game/ai/torque_curve.h"

#include <algorithm>

namespace game {

float TorqueCurve::Evaluate(float speed) const {
  const size_t n = std::min(speeds.size(), values.size());
  if (n == 0) return 1.0f;
  if (speed <= speeds[0]) return values[0];
  for (size_t i = 1; i < n; ++i)
    if (speed <= speeds[i]) {
      const float span = speeds[i] - speeds[i - 1];
      const float t = span > 0 ? (speed - speeds[i - 1]) / span : 1.0f;
      // Between (0, 1) and (100, 0.5), speed 50 gives t = 0.5 and 0.75.
      return values[i - 1] + (values[i] - values[i - 1]) * t;
    }
  return values[n - 1];
}

}  // namespace game

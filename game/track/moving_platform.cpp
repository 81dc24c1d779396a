/*
 * Swings a platform about its origin on a sine, placing it anew from its own clock at each fixed
 * step once the game has started.
 */
#include "game/track/moving_platform.h"

#include <cmath>

#include "game/state/m_constants.h"

namespace game {

REFLECT(MovingPlatform, origin, axis, travel, period, phase, clock);

engine::Vector3 MovingPlatform::Offset() const {
  if (period <= 0) return {};
  constexpr float kTwoPi = 6.28318530718f;
  // With travel 2, period 4 and phase 0, clock 1 gives sin(π/2) = 1, so 2 along the axis.
  return axis * (travel * std::sin(kTwoPi * (clock + phase) / period));
}

void MovingPlatform::Apply() { transform().localPosition(origin + Offset()); }

void MovingPlatform::Start() { Apply(); }

void MovingPlatform::FixedUpdate() {
  // Held where its swing starts until the player may drive.
  if (!MConstants::isGameStarted) return;
  clock += engine::Time::fixedDeltaTime();
  Apply();
}

}  // namespace game

// Vaulter — a simple walking controller (for a character on foot in a test scene): W/S and A/D move it, a tap of
// left shift gives one fast step, and it follows the ground ahead of it.
#pragma once

#include "engine/core/core.h"

namespace game {

class PlayerControl : public engine::Component {
 public:
  float walk = 0;
  float run = 1.5f;
  float speed = 10;
  /// This frame's movement.
  engine::Vector3 moveDirection;
  /// The ground probe: 2 units ahead, straight down.
  static constexpr float kProbeAhead = 2.0f;

  void Start() override;
  void Update() override;
};

}  // namespace game

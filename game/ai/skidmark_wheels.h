// Vaulter — SkidmarkWheels: on a car's root, gives every wheel of the car a TavikWheelSkidmarks, so the player's
// cars leave tyre marks without each wheel being set up by hand.
#pragma once

#include "engine/core/core.h"

namespace game {

class SkidmarkWheels : public engine::Component {
 public:
  float startSlipValue = 0.25f;
  void Awake() override;
};

}  // namespace game

// Vaulter — a car on the garage's stage: a model of the car standing still (its physics frozen, nobody driving it)
// that turns slowly on the spot while this component is enabled — the garage's "animation" of the car shown.
#pragma once

#include "engine/core/core.h"

namespace game {

class GarageDisplayCar : public engine::Component {
 public:
  /// Degrees per second about the vertical axis.
  float turnSpeed = 18;

  /// Freezes the model's rigid body and switches its car controller off.
  void Awake() override;
  void Update() override;
};

}  // namespace game

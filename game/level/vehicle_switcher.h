// Vaulter — a trigger on the road that hands the player another car, one already standing in the level.
//
// The player's car is switched off, the placed car takes the controls and the camera, the HUD's curtain fades in
// from black, and the switcher is gone.
#pragma once

#include "engine/core/core.h"
#include "engine/vehicle/car_controller.h"

namespace game {

class VehicleSwitcher : public engine::Component {
 public:
  /// The car handed over, placed in the level.
  engine::Ref<engine::CarController> currentCarController;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

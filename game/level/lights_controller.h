// Vaulter — the brake lights of the player's car: on while the brake is pressed, off when it is let go.
//
// Sits on the car (or below it) and reads the car controller's brake input every physics step. The lights switch
// only when the input crosses zero, so they never flicker while the brake is held. After the car's explosion they
// never come on again.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/vehicle/car_controller.h"

namespace game {

class LightsController : public engine::Component {
 public:
  /// The brake-light objects.
  std::vector<engine::Ref<engine::GameObject>> Lights;
  /// The car controller found in the parents.
  engine::Ref<engine::CarController> carController;
  bool isLightOn = false;
  /// The car's explosion, found in the parents: once it has gone off the lights stay as it left them (hidden).
  engine::Ref<class ExplosionController> explosion;

  void Start() override;
  void FixedUpdate() override;

 private:
  void Switch(bool on);
};

}  // namespace game

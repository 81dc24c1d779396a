// Vaulter — a ramp's camera: watches the car fly off the ramp for 4 s, from beside the jump.
//
// The camera object starts switched off. SwitchCamera (from the ramp's trigger) turns it on and aims it at the car;
// it goes off by itself 4 s later, or at once when the ramp is triggered again while it shows.
#pragma once

#include "engine/core/core.h"
#include "engine/vehicle/smooth_look_at.h"

namespace game {

class RampController : public engine::Component {
 public:
  /// The camera object (drawn over the driving camera while on).
  engine::Ref<engine::GameObject> camera;
  /// Aims the camera at the car.
  engine::Ref<engine::SmoothLookAt> lookAt;
  bool isCameraSwitched = false;

  static constexpr float kShowSeconds = 4.0f;

  /// On (aimed at `car`) for 4 s, or off at once when it is already on.
  void SwitchCamera(engine::GameObject& car);
  void ResetCamera();

  void Start() override;
};

}  // namespace game

// Vaulter — the off-road garage's camera: circles the car on the stage at a fixed distance and height, looking at
// it; dragging with the mouse (or a finger) turns it faster or back.
#pragma once

#include "engine/core/core.h"

namespace game {

class GarageOrbitCamera : public engine::Component {
 public:
  /// The point looked at.
  engine::Ref<engine::Transform> target;
  float distance = 7.5f;
  float height = 2.2f;
  /// Degrees per second of the slow turn; degrees per screen pixel of a drag.
  float orbitSpeed = 12;
  float dragSpeed = 0.3f;
  /// Where round the car the camera stands, degrees.
  float angle = 30;

  void LateUpdate() override;
  /// Moves the camera to `angle` now.
  void Place();

 private:
  bool dragging_ = false;
  float lastX_ = 0;
};

}  // namespace game

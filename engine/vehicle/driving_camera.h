// Vaulter engine — the driving camera: a smooth chase view behind its player car.
//
// On the camera's object. Every frame it eases towards a point behind and above the car (behind its heading, or
// behind its motion when it slides or flies), and looks a little ahead of the car, along its velocity. When the car
// jumps far away at once (a respawn) the camera cuts instead of flying after it.
// Disable the component to freeze the view where it is (the finish gate does).
#pragma once

#include "engine/core/object.h"

namespace engine {

class CarController;

class DrivingCamera : public Component {
 public:
  /// The car followed; SetPlayerCar also puts the camera behind it at once.
  Ref<CarController> playerCar;
  float distance = 6.5f;        // metres behind
  float height = 2.3f;          // metres above
  float lookHeight = 1.0f;      // aim this far above the car's origin
  float lookAhead = 0.35f;      // seconds of velocity to look ahead
  float positionSmoothTime = 0.15f;
  float rotationDamping = 10.0f;
  float cutDistance = 40.0f;    // further than this from where it should be: cut, don't fly

  void SetPlayerCar(CarController* car);
  /// Puts the camera behind its car at once.
  void Snap();

  void Start() override;
  void LateUpdate() override;

 private:
  bool Desired(Vector3& position, Vector3& lookAt);
  Vector3 velocity_;
  Vector3 heading_{0, 0, 1};
};

}  // namespace engine

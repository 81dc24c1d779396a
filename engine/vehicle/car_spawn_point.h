// Vaulter engine — CarSpawnPoint: puts a car where it stands when the scene starts (test tracks, showrooms).
//
// The game's levels place the player's car with their own spawner; this is the kit's plain version: it builds
// `car` (a car prefab, "Cars/Car1") at its own position and heading, gives it to the player (canControl) when
// `playerControl` is set, and makes it the `drivingCamera`'s player car.
#pragma once

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {

class CarController;
class DrivingCamera;

class CarSpawnPoint : public Component {
 public:
  PrefabRef car;
  bool playerControl = true;
  Ref<DrivingCamera> drivingCamera;

  /// The car built, empty before Awake (or when the prefab is missing).
  CarController* spawned() const { return spawned_.get(); }

  void Awake() override;

 private:
  Ref<CarController> spawned_;
};

}  // namespace engine

/*
 * Builds the car prefab at this object's place when it wakes, then hands the car to the player and
 * the camera if those are set.
 */
#include "engine/vehicle/car_spawn_point.h"

#include "engine/core/debug.h"
#include "engine/core/prefab.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_camera.h"

namespace engine {

REFLECT(CarSpawnPoint, car, playerControl, drivingCamera);

void CarSpawnPoint::Awake() {
  if (!car) {
    Debug::LogError("CarSpawnPoint '" + transform().path() + "': no car prefab" +
                    (car.path.empty() ? std::string() : " (\"" + car.path + "\" did not load)"));
    return;
  }
  GameObject* g = Instantiate(*car.prefab, transform().position(), transform().rotation());
  CarController* c = g ? g->GetComponent<CarController>() : nullptr;
  // Reached too when nothing was instantiated. Returning here leaves spawned() empty and the
  // camera's car unchanged.
  if (!c) {
    Debug::LogError("CarSpawnPoint '" + transform().path() + "': \"" + car.path + "\" has no CarController");
    return;
  }
  spawned_ = Ref<CarController>(c);
  if (playerControl) c->canControl = true;
  if (DrivingCamera* cam = drivingCamera.get()) cam->SetPlayerCar(c);
}

}  // namespace engine

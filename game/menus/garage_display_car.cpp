/*
 * Takes a car out of physics and driving in Awake, leaving Update to turn it through its
 * transform.
 */
#include "game/menus/garage_display_car.h"

#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"

namespace game {

REFLECT(GarageDisplayCar, turnSpeed);

void GarageDisplayCar::Awake() {
  if (auto* rb = GetComponent<engine::Rigidbody>()) rb->isKinematic = true;
  if (auto* car = GetComponent<engine::CarController>()) {
    car->canControl = false;
    car->enabled(false);
  }
}

void GarageDisplayCar::Update() {
  // Scaled by frame time: at 18 degrees per second a full turn takes 20 seconds.
  transform().Rotate(engine::Vector3{0, turnSpeed * engine::Time::deltaTime(), 0});
}

}  // namespace game

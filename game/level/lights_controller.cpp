#include "game/level/lights_controller.h"

namespace game {

REFLECT(LightsController, Lights, isLightOn);

void LightsController::Start() {
  carController = GetComponentInParent<engine::CarController>();
  Switch(false);
}

void LightsController::FixedUpdate() {
  engine::CarController* car = carController.get();
  if (!car) return;
  if (car->brakeInput > 0 && !isLightOn) Switch(true);
  else if (car->brakeInput == 0 && isLightOn) Switch(false);
}

void LightsController::Switch(bool on) {
  isLightOn = on;
  for (auto& light : Lights)
    if (engine::GameObject* g = light.get()) g->SetActive(on);
}

}  // namespace game

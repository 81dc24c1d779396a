#include "game/level/lights_controller.h"

#include "game/level/explosion_controller.h"

namespace game {

REFLECT(LightsController, Lights, isLightOn);

void LightsController::Start() {
  carController = GetComponentInParent<engine::CarController>();
  explosion = GetComponentInParent<ExplosionController>();
  Switch(false);
}

void LightsController::FixedUpdate() {
  engine::CarController* car = carController.get();
  if (!car) return;
  // A wrecked car's lamps are gone with the rest of it, brake or no brake.
  if (ExplosionController* e = explosion.get(); e && e->exploded()) return;
  if (car->brakeInput > 0 && !isLightOn) Switch(true);
  else if (car->brakeInput == 0 && isLightOn) Switch(false);
}

void LightsController::Switch(bool on) {
  isLightOn = on;
  for (auto& light : Lights)
    if (engine::GameObject* g = light.get()) g->SetActive(on);
}

}  // namespace game

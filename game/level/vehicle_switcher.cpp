/*
 * Passes currentCarController to the spawner when a controllable car enters, restarts the HUD
 * curtain and then switches its own object off. The spawner and the HUD are optional: without one,
 * the other steps still run.
 */
#include "game/level/vehicle_switcher.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/player_car_spawner.h"

namespace game {

REFLECT(VehicleSwitcher, currentCarController);

void VehicleSwitcher::OnTriggerEnter(engine::Collider& other) {
  if (!gameObject().activeInHierarchy() || !other.CompareTag("PlayerCollider")) return;
  // Only the car being driven hands over (the waiting car carries the same tags).
  engine::Rigidbody* body = other.attachedRigidbody();
  engine::CarController* driver = body ? body->GetComponent<engine::CarController>() : nullptr;
  if (!driver || !driver->canControl || driver == currentCarController.get()) return;

  if (PlayerCarSpawner* spawner = PlayerCarSpawner::instance.get()) spawner->switchVehicle(currentCarController.get());
  if (HudMenuManager* hud = HudMenuManager::instance.get())
    if (engine::GameObject* curtain = hud->BlackCurtain.get()) {
      // Off first, so that a curtain already active is enabled afresh.
      curtain->SetActive(false);
      curtain->SetActive(true);
    }
  // Once off, the activeInHierarchy test above turns away a second collider of the same car.
  gameObject().SetActive(false);
}

}  // namespace game

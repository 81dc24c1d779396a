#include "app/shop_state.h"

#include "engine/core/core.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/player_car_spawner.h"
#include "game/panels/car_look.h"

namespace app {

void AddShopState(nlohmann::json& state) {
  game::PlayerCarSpawner* spawner = game::PlayerCarSpawner::instance.get();
  if (!spawner) return;  // not the gameplay scene
  // The car the player drives now: the controlled one, else the one spawned last.
  engine::CarController* car = nullptr;
  for (engine::CarController* c : engine::Objects::FindObjectsOfType<engine::CarController>())
    if (c->canControl) car = c;
  if (!car) car = spawner->playerCar.get();
  game::CarLook* look = car ? car->GetComponent<game::CarLook>() : nullptr;
  if (!look) return;
  state["car"] = look->carNumber;
  state["skin"] = look->skin;
  state["wear"] = look->wear;
}

}  // namespace app

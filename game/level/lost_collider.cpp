#include "game/level/lost_collider.h"

#include "game/ai/tavik_smart_ai_car.h"
#include "game/level/explosion_controller.h"
#include "game/level/player_car_spawner.h"

namespace game {

REFLECT(LostCollider, carSpawner);

void LostCollider::OnTriggerEnter(engine::Collider& other) {
  // The wreck's loose parts raining down are not the car falling off.
  if (other.gameObject().layer() == ExplosionController::kDebrisLayer) return;
  // A car falls in once, whichever of its colliders arrives first.
  if (!presence_.Enter(other)) return;
  // An opponent that falls is put back on its own loop; the player's car stays where it is.
  // (Any part of it: a seat or a spoiler is no more the player's car than its body.)
  if (auto* car = other.GetComponentInParent<TavikSmartAICar>()) {
    car->PutBackOnLoop();
    return;
  }
  PlayerCarSpawner* spawner = nullptr;
  if (engine::GameObject* holder = carSpawner.get()) spawner = holder->GetComponent<PlayerCarSpawner>();
  if (!spawner) spawner = PlayerCarSpawner::instance.get();
  if (spawner) spawner->ResetCar();
  engine::Debug::Log("有物体进入触发区,名字是: " + other.name());
}

void LostCollider::OnTriggerExit(engine::Collider& other) { presence_.Exit(other); }

}  // namespace game

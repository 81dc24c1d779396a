/*
 * Gives the car health through the HUD, hides the kit and brings it back with a timed Respawn. The
 * trigger's enabled state doubles as the "taken" flag: OnTriggerEnter tests and clears it, Respawn
 * sets it again.
 */
#include "game/level/health_kit.h"

#include "game/level/hud_menu_manager.h"
#include "game/ui/bk_music.h"

namespace game {

REFLECT(HealthKit, healthToIncrease, Inner, capCollider);

void HealthKit::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player") && !other.CompareTag("PlayerCollider")) return;
  engine::CapsuleCollider* trigger = capCollider.get();
  // The car's second collider arrives in the same step: the kit is already taken.
  if (trigger && !trigger->enabled()) return;
  // At 90 health the HUD caps 120 to 100, and the kit is used up all the same.
  if (HudMenuManager* hud = HudMenuManager::instance.get()) hud->AddHealth(healthToIncrease);
  if (engine::GameObject* inner = Inner.get()) inner->SetActive(false);
  if (trigger) trigger->enabled(false);
  if (BKMusic* music = BKMusic::instance.get()) music->PlaySound("Sounds/HealthKit");
  Invoke("Respawn", kRespawnSeconds, [this] { Respawn(); });
}

void HealthKit::Respawn() {
  if (engine::GameObject* inner = Inner.get()) inner->SetActive(true);
  if (engine::CapsuleCollider* trigger = capCollider.get()) trigger->enabled(true);
}

}  // namespace game

#include "game/level/collision_damage.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/level/hud_menu_manager.h"
#include "game/state/m_constants.h"
#include "game/ui/bk_music.h"

namespace game {

REFLECT(CollisionDamage, cooldown, sound);

void CollisionDamage::OnCollisionEnter(const engine::Collision& collision) {
  engine::Collider* other = collision.collider.get();
  // Nothing hurts the car before the run is released (mission card, story camera) or after it has ended.
  if (!other || !other->CompareTag("PlayerCollider") || MConstants::isGameOver || !MConstants::isGameStarted) return;
  const float now = engine::Time::time();
  if (now - lastHit_ < cooldown) return;
  lastHit_ = now;
  if (HudMenuManager* hud = HudMenuManager::instance.get()) hud->doDamage();
  if (BKMusic* music = BKMusic::instance.get(); music && !sound.empty()) music->PlaySound(sound);
}

}  // namespace game

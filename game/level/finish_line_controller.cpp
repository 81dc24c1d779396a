#include "game/level/finish_line_controller.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/level/explosion_controller.h"
#include "game/level/hud_menu_manager.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(FinishLineController, isValidFinishLineCrossing, cylinder);

engine::Ref<FinishLineController> FinishLineController::instance;

void FinishLineController::Awake() { instance = this; }

void FinishLineController::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void FinishLineController::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("PlayerCollider")) return;
  if (!presence_.Enter(other) || isValidFinishLineCrossing || wrecked_) return;
  // One wreck per run: the pieces of the car rolling on through the barrier do not start it again.
  wrecked_ = true;
  MConstants::isPlayerWin = false;
  // The car that crossed blows up; any explosion in the scene will do when it has none of its own.
  ExplosionController* explosion = nullptr;
  if (engine::Rigidbody* body = other.attachedRigidbody()) explosion = body->GetComponentInParent<ExplosionController>();
  if (!explosion) explosion = engine::Objects::FindObjectOfType<ExplosionController>();
  const float delay = explosion ? kEndAfterExplosion : kEndWithoutExplosion;
  if (explosion) explosion->Explode();
  Invoke("GameOver", delay, [] {
    if (HudMenuManager* hud = HudMenuManager::instance.get()) hud->GameOver();
  });
}

void FinishLineController::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag("PlayerCollider") || !isValidFinishLineCrossing) return;
  if (engine::GameObject* c = cylinder.get()) c->SetActive(false);
}

void FinishLineController::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("PlayerCollider")) presence_.Exit(other);
}

}  // namespace game

/*
 * Switches its own object off when a collider tagged PlayerCollider enters its trigger.
 */
#include "game/level/start_hider.h"

#include "engine/physics/collider.h"

namespace game {

REFLECT(StartHider);

void StartHider::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("PlayerCollider")) gameObject().SetActive(false);
}

}  // namespace game

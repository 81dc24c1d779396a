#include "game/level/ramp_trigger.h"

namespace game {

REFLECT(RampTrigger, ramp);

void RampTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("PlayerCollider")) return;
  // Body and cabin enter one after the other; only the car's arrival switches the camera.
  if (!presence_.Enter(other)) return;
  if (RampController* r = ramp.get()) r->SwitchCamera(other.gameObject());
}

void RampTrigger::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("PlayerCollider")) presence_.Exit(other);
}

}  // namespace game

#include "game/level/ramp_trigger.h"

namespace game {

REFLECT(RampTrigger, ramp);

void RampTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("PlayerCollider")) return;
  // A car with several tagged colliders enters once per collider; only the car's arrival switches the camera.
  if (!presence_.Enter(other)) return;
  if (RampController* r = ramp.get()) r->SwitchCamera(other.gameObject());
}

void RampTrigger::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("PlayerCollider")) presence_.Exit(other);
}

}  // namespace game

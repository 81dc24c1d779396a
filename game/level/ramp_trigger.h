// Vaulter — the trigger before a ramp that switches the ramp's camera on (or off, if it already shows).
#pragma once

#include "engine/core/core.h"
#include "game/level/ramp_controller.h"
#include "game/level/trigger_presence.h"

namespace game {

class RampTrigger : public engine::Component {
 public:
  engine::Ref<RampController> ramp;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  TriggerPresence presence_;
};

}  // namespace game

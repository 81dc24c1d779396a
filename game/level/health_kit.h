// Vaulter — a health pick-up on the track: +30 health (never above 100), then it is gone for 8 s and comes back.
#pragma once

#include "engine/core/core.h"
#include "engine/physics/collider.h"

namespace game {

class HealthKit : public engine::Component {
 public:
  float healthToIncrease = 30;
  /// The visible part, hidden while the kit is taken.
  engine::Ref<engine::GameObject> Inner;
  /// The kit's trigger, off while the kit is taken.
  engine::Ref<engine::CapsuleCollider> capCollider;

  /// Seconds until a taken kit is back.
  static constexpr float kRespawnSeconds = 8.0f;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Respawn();
};

}  // namespace game

// Vaulter — the barrier at a lap race's line: crossing it without having passed the validating gate (the wrong
// way round, or cutting the circuit) blows the car up and loses the run.
//
// The validating gate in front of the line sets isValidFinishLineCrossing; the line gate behind the barrier clears
// it again as it counts the lap. One barrier per lap level, reached through FinishLineController::instance.
#pragma once

#include "engine/core/core.h"
#include "game/level/trigger_presence.h"

namespace game {

class FinishLineController : public engine::Component {
 public:
  static engine::Ref<FinishLineController> instance;

  bool isValidFinishLineCrossing = false;
  /// Hidden once the player has been on the line with a valid crossing.
  engine::Ref<engine::GameObject> cylinder;

  /// Seconds from the wreck to the level end, with and without an explosion to watch.
  static constexpr float kEndAfterExplosion = 5.0f;
  static constexpr float kEndWithoutExplosion = 1.0f;

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  TriggerPresence presence_;
  bool wrecked_ = false;
};

}  // namespace game

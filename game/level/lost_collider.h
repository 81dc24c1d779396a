// Vaulter — a catch zone under the track: whatever falls into it puts the player's car back on the last respawn
// point (thrown car parts excepted).
#pragma once

#include "engine/core/core.h"
#include "game/level/trigger_presence.h"

namespace game {

class LostCollider : public engine::Component {
 public:
  /// The object carrying the player car spawner; empty: the scene's spawner.
  engine::Ref<engine::GameObject> carSpawner;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  TriggerPresence presence_;
};

}  // namespace game

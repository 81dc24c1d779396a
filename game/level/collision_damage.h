// Vaulter — an obstacle that hurts: each hit of the player's car takes one doDamage off the HUD's health (20),
// at most one hit per `cooldown` seconds, so a car scraping along it is not wrecked in a blink.
//
// On an obstacle with a collider (or on its rigid body's object), for instance a swinging bar of the survival level.
#pragma once

#include "engine/core/core.h"

namespace game {

class CollisionDamage : public engine::Component {
 public:
  float cooldown = 1.5f;
  /// Played on a hit.
  std::string sound = "Sounds/Crash";

  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  float lastHit_ = -1e9f;
};

}  // namespace game

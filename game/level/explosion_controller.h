// Vaulter — blows the player's car apart: the effect goes off where the car is, the loose parts fly off on their own
// rigid bodies and some parts go dark.
//
// On the player's car. A loose part without a rigid body gets one (and a box collider around its meshes) when it
// is thrown; wheels stop following their wheel colliders. With no loose parts listed, every visible part hanging
// directly off the car flies, except its body (the child named "Body"), the effect and the parts that go dark, so a
// car whose parts are renamed or added still comes apart. Thrown parts become debris: they no longer count as the
// player's car for gates and triggers and pass through cars and each other. A car blows up once.
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace game {

class ExplosionController : public engine::Component {
 public:
  /// Hidden on explosion (lamps, glass).
  std::vector<engine::Ref<engine::GameObject>> partsToDeactive;
  /// Thrown off on explosion (empty: the car's visible parts, see above).
  std::vector<engine::Ref<engine::GameObject>> partsToExplode;
  /// The explosion effect, switched on where it is.
  engine::Ref<engine::GameObject> particle;

  /// The blast: impulse, radius and upward lift.
  static constexpr float kForce = 100.0f;
  static constexpr float kRadius = 20.0f;
  static constexpr float kUpwardsModifier = 20.0f;
  /// Mass given to a thrown part that has no rigid body of its own, in kilograms.
  static constexpr float kPartMass = 10.0f;
  /// The layer thrown parts are moved to.
  static constexpr int kDebrisLayer = 13;

  void Explode();
  bool exploded() const { return exploded_; }

 private:
  void Throw(engine::GameObject& part, engine::Vector3 origin);
  std::vector<engine::GameObject*> LooseParts() const;
  bool exploded_ = false;
};

}  // namespace game

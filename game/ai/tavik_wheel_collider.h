// Vaulter — TavikWheelCollider: an opponent's wheel leaving skid marks while it slips.
#pragma once

#include "engine/core/core.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/ai/tavik_skidmarks.h"

namespace game {

class TavikSmartAICar;

class TavikWheelCollider : public engine::Component {
 public:
  // A car set beforehand is kept; Start searches the parents only when this is empty.
  engine::Ref<TavikSmartAICar> carController;
  // Start overwrites this with the car's own body when a car is found, and falls back to the
  // parents if that gives none.
  engine::Ref<engine::Rigidbody> carRigid;
  float startSlipValue = 0.25f;
  engine::Ref<TavikSkidmarks> skidmarks;
  int lastSkidmark = -1;
  engine::Ref<engine::WheelCollider> wheelCollider;
  float wheelSlipAmountSideways = 0, wheelSlipAmountForward = 0;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace game

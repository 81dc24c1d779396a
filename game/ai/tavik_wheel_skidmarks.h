// Vaulter — TavikWheelSkidmarks: any vehicle's wheel (the player's cars) leaving skid marks while it slips.
#pragma once

#include "engine/core/core.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/ai/tavik_skidmarks.h"

namespace game {

class TavikWheelSkidmarks : public engine::Component {
 public:
  /// The object whose rigid body carries the wheel; empty: the nearest rigid body above.
  engine::Ref<engine::GameObject> vehicle;
  engine::Ref<engine::Rigidbody> vehicleRigid;
  float startSlipValue = 0.25f;
  engine::Ref<TavikSkidmarks> skidmarks;
  int lastSkidmark = -1;
  engine::Ref<engine::WheelCollider> wheel_col;
  float wheelSlipAmountSideways = 0, wheelSlipAmountForward = 0;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace game

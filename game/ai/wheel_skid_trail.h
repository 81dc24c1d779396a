// Vaulter — WheelSkidTrail: what both skid-marking wheel components share: one trail of sections on the scene's
// TavikSkidmarks, continued every physics step while the wheel slips and ended when it grips again.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/ai/tavik_skidmarks.h"

namespace game {

struct WheelSkidTrail {
  /// One physics step of wheel `wheel` on `body`: adds a section while it slips (sideways beyond `startSlip`, or
  /// forwards beyond 0.5) and the body moves faster than 1 m/s; otherwise ends the trail. Updates the two slip
  /// amounts and `last` (the trail's last section, −1 when none).
  static void Step(TavikSkidmarks& marks, const engine::WheelCollider& wheel, const engine::Rigidbody& body,
                   float startSlip, int& last, float& sideways, float& forward);
  /// The same for a ground contact already read (`grounded` false: in the air) and the body's velocity.
  static void Step(TavikSkidmarks& marks, bool grounded, const engine::WheelHit& hit, engine::Vector3 velocity,
                   float startSlip, int& last, float& sideways, float& forward);
  /// The scene's manager; logs once, naming `who`, when there is none.
  static TavikSkidmarks* Find(const std::string& who);
};

}  // namespace game

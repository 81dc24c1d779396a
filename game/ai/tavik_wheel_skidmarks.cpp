/*
 * Does the same job as the opponents' wheel component but needs no particular car type: Start
 * resolves the references, and each physics step hands them to the shared skid trail code.
 */
#include "game/ai/tavik_wheel_skidmarks.h"

#include "game/ai/wheel_skid_trail.h"

namespace game {

REFLECT(TavikWheelSkidmarks, vehicle, startSlipValue);

void TavikWheelSkidmarks::Start() {
  if (engine::GameObject* v = vehicle.get()) vehicleRigid = v->GetComponent<engine::Rigidbody>();
  // Covers both an empty vehicle and one whose own object has no rigid body.
  if (!vehicleRigid) vehicleRigid = GetComponentInParent<engine::Rigidbody>();
  wheel_col = GetComponent<engine::WheelCollider>();
  skidmarks = WheelSkidTrail::Find("TavikWheelSkidmarks \"" + transform().path() + "\"");
}

void TavikWheelSkidmarks::FixedUpdate() {
  TavikSkidmarks* marks = skidmarks.get();
  engine::WheelCollider* wheel = wheel_col.get();
  engine::Rigidbody* body = vehicleRigid.get();
  if (!marks || !wheel || !body) return;
  WheelSkidTrail::Step(*marks, *wheel, *body, startSlipValue, lastSkidmark, wheelSlipAmountSideways,
                       wheelSlipAmountForward);
}

}  // namespace game

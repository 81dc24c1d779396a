/*
 * Gathers the wheel's car, body, collider and skid marks once in Start, then passes them to the
 * shared skid trail code on every physics step.
 */
#include "game/ai/tavik_wheel_collider.h"

#include "game/ai/tavik_smart_ai_car.h"
#include "game/ai/wheel_skid_trail.h"

namespace game {

REFLECT(TavikWheelCollider, carController, startSlipValue);

void TavikWheelCollider::Start() {
  if (!carController) carController = GetComponentInParent<TavikSmartAICar>();
  if (TavikSmartAICar* car = carController.get()) carRigid = car->GetComponent<engine::Rigidbody>();
  // Reached when there is no car, or when the car's own object carries no rigid body.
  if (!carRigid) carRigid = GetComponentInParent<engine::Rigidbody>();
  wheelCollider = GetComponent<engine::WheelCollider>();
  skidmarks = WheelSkidTrail::Find("TavikWheelCollider \"" + transform().path() + "\"");
}

void TavikWheelCollider::FixedUpdate() {
  TavikSkidmarks* marks = skidmarks.get();
  engine::WheelCollider* wheel = wheelCollider.get();
  engine::Rigidbody* body = carRigid.get();
  // With any of the three unresolved, the step is skipped and the wheel leaves no marks.
  if (!marks || !wheel || !body) return;
  WheelSkidTrail::Step(*marks, *wheel, *body, startSlipValue, lastSkidmark, wheelSlipAmountSideways,
                       wheelSlipAmountForward);
}

}  // namespace game

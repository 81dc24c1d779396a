/*
 * Turns one wheel's tyre slip into a trail of skid-mark sections. The overload taking a collider
 * reads the ground contact and the body's velocity and hands them to the other, which lets the
 * trail grow or ends it. The caller keeps `last` between steps, since it links each new section to
 * the one before.
 */
#include "game/ai/wheel_skid_trail.h"

#include <cmath>

namespace game {

void WheelSkidTrail::Step(TavikSkidmarks& marks, const engine::WheelCollider& wheel, const engine::Rigidbody& body,
                          float startSlip, int& last, float& sideways, float& forward) {
  engine::WheelHit hit;
  const bool grounded = wheel.GetGroundHit(hit);
  Step(marks, grounded, hit, body.velocity(), startSlip, last, sideways, forward);
}

void WheelSkidTrail::Step(TavikSkidmarks& marks, bool grounded, const engine::WheelHit& hit, engine::Vector3 v,
                          float startSlip, int& last, float& sideways, float& forward) {
  if (!grounded) {
    sideways = forward = 0;
    last = -1;
    return;
  }
  sideways = std::fabs(hit.sidewaysSlip);
  forward = std::fabs(hit.forwardSlip);
  if ((forward > 0.5f || sideways > startSlip) && v.magnitude() > 1.0f) {
    // A little ahead of the contact: the mesh appears a frame late, and this keeps it under the tyre.
    const engine::Vector3 point = hit.point + v * 2.0f * engine::Time::fixedDeltaTime();
    // With forward slip 1.0 and sideways slip 0.4 the strength is 0.4 + 0.2 = 0.6. Passing −1 as
    // the previous section starts a new trail.
    last = marks.AddSkidMark(point, hit.normal, forward / 2.5f + sideways * 0.5f, last);
  } else {
    last = -1;
  }
}

TavikSkidmarks* WheelSkidTrail::Find(const std::string& who) {
  TavikSkidmarks* marks = engine::Objects::FindObjectOfType<TavikSkidmarks>();
  if (!marks) engine::Debug::Log(who + ": no skid-mark manager in the scene, so this wheel leaves no marks");
  return marks;
}

}  // namespace game

/*
 * Turns the wheel's stored state into values others can read: its speed, its last ground contact
 * and the pose of the visible wheel. Awake sets the starting extension and registers the wheel
 * with the physics world; the read methods change nothing in the wheel.
 */
#include "engine/physics/wheel_collider.h"

#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

REFLECT(WheelCollider, center, radius, mass, suspensionDistance, forceAppPointDistance, wheelDampingRate,
        suspensionSpring, forwardFriction, sidewaysFriction);

void WheelCollider::Awake() {
  // Until the first step the visible wheel sits at its rest point.
  extension_ = suspensionDistance * std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f);
  PhysicsSystem::Get().world().Add(*this);
}

void WheelCollider::OnEnable() { PhysicsSystem::Get().world().Touch(); }

// Converts radians per second to revolutions per minute: an omega_ of 10 gives about 95.5.
float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * Mathf::PI); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform& t = transform();
  Quaternion q = t.rotation();
  position = t.TransformPoint(center) - (q * Vector3::up()) * extension_;
  // The product applies right to left: the wheel spins about its axle, is then steered, and last
  // follows the object. Swapping the two inner turns would make the steering axis roll with the
  // wheel.
  rotation = q * Quaternion::AngleAxis(steerAngle, Vector3::up()) * Quaternion::AngleAxis(spinDegrees_, Vector3::right());
}

void WheelCollider::GetLocalPose(Vector3& position, Quaternion& rotation) const {
  const Transform& t = transform();
  Quaternion q = t.localRotation();
  Vector3 s = t.localScale();
  position = t.localPosition() + q * (Vector3::Scale(center, s) - Vector3::up() * (extension_ * s.y));
  rotation = q * Quaternion::AngleAxis(steerAngle, Vector3::up()) * Quaternion::AngleAxis(spinDegrees_, Vector3::right());
}

Rigidbody* WheelCollider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

}  // namespace engine

/*
 * Gives a game object a rigid body in Bullet and lets callers read its motion and push it. Nearly
 * every method branches on `body_`. While it is null, reads fall back to the Transform or
 * `pending_`, and pushes add up in `pending_`; once it is set, they go straight to Bullet. Forces
 * on a kinematic body are ignored in both cases, while a velocity set before the body exists is
 * stored regardless. The relative, positional and explosion forces first work out a world-space
 * push, then share the paths of the simpler calls.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace engine {

REFLECT(Rigidbody, mass, drag, angularDrag, useGravity, isKinematic, centerOfMass, maxAngularVelocity, constraints,
        sleepThreshold);

void Rigidbody::Awake() {
  PhysicsWorld& w = PhysicsSystem::Get().world();
  w.Add(*this);
  w.BodiesChanged();
}
void Rigidbody::OnEnable() { PhysicsSystem::Get().world().Touch(); }
// Uses Find and checks for null where OnEnable uses Get: with no physics system around, there is
// nothing to notify.
void Rigidbody::OnDisable() {
  if (PhysicsSystem* ps = PhysicsSystem::Find()) ps->world().Touch();
}

// ---- state --------------------------------------------------------------------------------------------------
Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pending_.velocity; }
void Rigidbody::velocity(Vector3 v) {
  if (body_) {
    if (isKinematic) return;
    body_->setLinearVelocity(ToBt(v));
    // Bullet does not wake a body when its velocity is set, so a non-zero one must activate it or
    // a sleeper would stay put. A zero velocity leaves a sleeper asleep.
    if (v.sqrMagnitude() > 0) body_->activate(true);
  } else {
    pending_.velocity = v;
    // The flag keeps a requested velocity of zero distinct from no request at all.
    pending_.hasVelocity = true;
  }
}
Vector3 Rigidbody::angularVelocity() const {
  return body_ ? FromBt(body_->getAngularVelocity()) : pending_.angularVelocity;
}
void Rigidbody::angularVelocity(Vector3 w) {
  if (body_) {
    if (isKinematic) return;
    body_->setAngularVelocity(ToBt(w));
    if (w.sqrMagnitude() > 0) body_->activate(true);
  } else {
    pending_.angularVelocity = w;
    pending_.hasAngularVelocity = true;
  }
}
Vector3 Rigidbody::position() const {
  if (!body_) return transform().position();
  const btTransform& B = body_->getWorldTransform();
  // Bullet's transform sits at the centre of mass, so the object's origin lies one rotated offset
  // back from it. An unrotated body at y = 2 with centerOfMass (0, 0.5, 0) gives y = 1.5.
  return FromBt(B.getOrigin() - B.getBasis() * ToBt(centerOfMass));
}
Quaternion Rigidbody::rotation() const {
  return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform().rotation();
}
Vector3 Rigidbody::worldCenterOfMass() const {
  return body_ ? FromBt(body_->getCenterOfMassPosition()) : transform().position() + transform().rotation() * centerOfMass;
}
Vector3 Rigidbody::GetPointVelocity(Vector3 p) const {
  if (!body_) return pending_.velocity;
  // Despite its name, getVelocityInLocalPoint takes an offset from the centre of mass along world
  // axes; it adds the spin's cross product with that offset to the linear velocity.
  return FromBt(body_->getVelocityInLocalPoint(ToBt(p) - body_->getCenterOfMassPosition()));
}

// ---- forces -------------------------------------------------------------------------------------------------
void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  if (isKinematic) return;
  // The floor keeps the mass-scaled modes from vanishing or reversing when mass is zero or
  // negative.
  float m = std::max(mass, 1e-4f);
  if (!body_) {
    // Multiplying by mass folds four modes into two sums. At mass 1000 an Acceleration of 2 is
    // stored as a force of 2000, and a VelocityChange of 2 as an impulse of 2000.
    switch (mode) {
      case ForceMode::Force: pending_.force += f; break;
      case ForceMode::Acceleration: pending_.force += f * m; break;
      case ForceMode::Impulse: pending_.impulse += f; break;
      case ForceMode::VelocityChange: pending_.impulse += f * m; break;
    }
    return;
  }
  body_->activate(true);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(ToBt(f)); break;
    case ForceMode::Acceleration: body_->applyCentralForce(ToBt(f * m)); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange:
      // setLinearVelocity does not apply the linear factor as Bullet's force and impulse calls do,
      // so it is multiplied in here; an axis whose factor is 0 gains no speed.
      body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(f) * body_->getLinearFactor());
      break;
  }
}
void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  if (isKinematic) return;
  if (!body_) {
    // Before the body exists its inertia is unknown: accelerations count as unit inertia.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) pending_.torque += t;
    else pending_.angularImpulse += t;
    return;
  }
  body_->activate(true);
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(ToBt(t)); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(ToBt(t)); break;
    case ForceMode::Acceleration: {
      btMatrix3x3 invI = body_->getInvInertiaTensorWorld();
      // Bullet expects a torque, so the angular acceleration is multiplied by the world inertia,
      // the inverse of invI. A determinant near zero, as when an axis has no inverse inertia,
      // leaves nothing usable to invert, and the call then adds no torque.
      if (std::fabs(invI.determinant()) > 1e-20f) body_->applyTorque(invI.inverse() * ToBt(t));
      break;
    }
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(t) * body_->getAngularFactor());
      break;
  }
}
void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
  if (isKinematic) return;
  if (!body_) {
    // Splits the push into a force through the centre and a torque of arm × f. With an arm of (2,
    // 0, 0) and f of (0, 0, 10), the torque is (0, -20, 0).
    Vector3 arm = p - worldCenterOfMass();
    AddForce(f, mode);
    AddTorque(Vector3::Cross(arm, f), mode == ForceMode::Force || mode == ForceMode::Acceleration ? ForceMode::Force
                                                                                                 : ForceMode::Impulse);
    return;
  }
  body_->activate(true);
  float m = std::max(mass, 1e-4f);
  btVector3 rel = ToBt(p) - body_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body_->applyForce(ToBt(f), rel); break;
    case ForceMode::Acceleration: body_->applyForce(ToBt(f * m), rel); break;
    case ForceMode::Impulse: body_->applyImpulse(ToBt(f), rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(ToBt(f * m), rel); break;
  }
}

void Rigidbody::AddExplosionForce(float force, Vector3 at, float radius, float upwardsModifier, ForceMode mode) {
  if (isKinematic) return;
  // The body's point nearest the blast: on its bounds (its centre when it has no body yet).
  Vector3 nearest = worldCenterOfMass();
  if (body_) {
    btVector3 mn, mx;
    body_->getAabb(mn, mx);
    // Clamping the blast point into the body's box gives the box's nearest point. A blast inside
    // the box clamps to itself, so its distance is 0 and it acts at full strength.
    nearest = Vector3::Max(FromBt(mn), Vector3::Min(FromBt(mx), at));
  }
  float dist = Vector3::Distance(nearest, at);
  if (radius > 0 && dist > radius) return;
  // Force 1000 with radius 10 at distance 4 gives 600. The distance is taken from the real blast
  // point, so upwardsModifier changes the direction but not the strength.
  float strength = radius > 0 ? force * (1.0f - dist / radius) : force;
  Vector3 dir = nearest - (at - Vector3::up() * upwardsModifier);
  // A blast inside the box with no upwardsModifier leaves a zero vector, so the direction is taken
  // to the centre of mass instead, and straight up if that coincides too. This keeps normalized()
  // away from a near-zero vector.
  if (dir.sqrMagnitude() < 1e-10f) dir = worldCenterOfMass() - (at - Vector3::up() * upwardsModifier);
  if (dir.sqrMagnitude() < 1e-10f) dir = Vector3::up();
  AddForceAtPosition(dir.normalized() * strength, nearest, mode);
}

// ---- moving -------------------------------------------------------------------------------------------------
// The world follows the Transform: a kinematic body sweeps there in the next step (pushing what is in the way),
// a dynamic one is teleported there.
void Rigidbody::MovePosition(Vector3 p) { transform().position(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform().rotation(q); }

// ---- sleeping -----------------------------------------------------------------------------------------------
void Rigidbody::Sleep() {
  if (!body_) {
    pending_.sleep = true;
    return;
  }
  if (isKinematic) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  // forceActivationState takes effect even on a body whose deactivation is disabled, where
  // setActivationState would be ignored.
  body_->forceActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
  // Cleared whether or not the body exists, so a Sleep asked for earlier is cancelled.
  pending_.sleep = false;
  if (body_ && !isKinematic) body_->activate(true);
}
bool Rigidbody::IsSleeping() const { return body_ ? body_->getActivationState() == ISLAND_SLEEPING : pending_.sleep; }

}  // namespace engine

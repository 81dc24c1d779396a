// Vaulter engine — Rigidbody: an object that the physics world moves.
//
// The body is made of every collider on its object and its children (down to the next Rigidbody). A dynamic body
// writes its pose to its Transform after each physics step; a kinematic one follows its Transform (or MovePosition)
// and pushes dynamic bodies out of its way without being pushed back. Setting a dynamic body's Transform teleports
// it and keeps its velocity.
//
// The settings below are plain fields, read at every physics step, so they can be changed at any time
// (`isKinematic = true` freezes a car where it stands at the next step).
//
// Sections: constraints · Rigidbody (settings, state, forces, moving, sleeping)
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

class btRigidBody;

namespace engine {

// ---- constraints: bit flags in Rigidbody::constraints --------------------------------------------------------
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2;
inline constexpr int FreezePositionY = 4;
inline constexpr int FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16;
inline constexpr int FreezeRotationY = 32;
inline constexpr int FreezeRotationZ = 64;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
 public:
  // ---- settings (serialised) ----
  float mass = 1.0f;                 // kilograms
  float drag = 0.0f;                 // linear damping per second
  float angularDrag = 0.05f;         // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;
  /// Centre of mass in the object's local space (unscaled); the default (0,0,0) is the object's origin.
  Vector3 centerOfMass;
  float maxAngularVelocity = 7.0f;   // radians per second
  int constraints = RigidbodyConstraints::None;
  /// Mass-normalised kinetic energy below which the body may fall asleep.
  float sleepThreshold = 0.005f;

  // ---- state ----
  /// Velocity of the centre of mass, metres per second (world space).
  Vector3 velocity() const;
  void velocity(Vector3 v);
  /// Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void angularVelocity(Vector3 w);
  /// Pose of the body as the physics world has it (the Transform's pose after the last step).
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 worldCenterOfMass() const;
  /// Velocity of the body at a world point.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  /// True once the world holds this body (from the first physics step or query after it became active).
  bool inWorld() const { return body_ != nullptr; }

  // ---- forces ----
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  /// A blast at `explosionPosition`: pushes away from it (from a point `upwardsModifier` metres below it, which
  /// lifts things) with `explosionForce` falling off linearly to zero at `explosionRadius` (0: no fall-off), applied
  /// at the body's point nearest the blast so that it also spins.
  void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // ---- moving ----
  /// Kinematic: moves there during the next step (pushing what is in the way). Dynamic: teleports now.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  // ---- sleeping ----
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsWorld;
  btRigidBody* body_ = nullptr;  // owned by the physics world, which clears this before it lets go of the body
  // What was asked before the body existed; handed over when the world creates it.
  struct Pending {
    bool hasVelocity = false, hasAngularVelocity = false;
    bool sleep = false;
    Vector3 velocity, angularVelocity, force, torque, impulse, angularImpulse;
  } pending_;
};

}  // namespace engine

// Vaulter engine — WheelCollider: a ray-cast wheel with suspension and a tyre model.
//
// Put one on a child of a car's Rigidbody, at the wheel's centre when the suspension is fully compressed; the
// suspension travels `suspensionDistance` down along the object's -Y, the wheel rolls along its +Z (turned by
// `steerAngle` about +Y). Each physics step, before the world moves, every wheel casts one ray down, pushes the body
// up with its spring and damper, and passes the tyre's grip to the road:
//   - longitudinal slip (wheel spin against ground speed) and sideways slip (the tyre's slip angle) are combined on
//     a friction circle, so a tyre that is braking or spinning has less grip sideways and the other way round;
//   - each direction follows its friction curve: grip rises with slip up to the extremum, then falls towards the
//     asymptote, so a car pushed past the limit drifts, and a wheel given more torque than the road takes spins up;
//   - at walking pace the tyre holds like static friction, so a parked car stays parked, also on a bank.
// The wheel never touches triggers or its own body's colliders, and respects the layer matrix of its object's layer.
//
// Sections: JointSpring · WheelFrictionCurve · WheelHit · WheelCollider
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"

namespace engine {

// ---- JointSpring: the suspension ------------------------------------------------------------------------------
struct JointSpring {
  float spring = 35000.0f;       // newtons per metre of compression beyond the rest point
  float damper = 4500.0f;        // newtons per metre per second of compression speed
  /// Rest point along the travel, carrying the body's share of the weight: 1 fully extended, 0 fully compressed.
  float targetPosition = 0.5f;
};
REFLECT_STRUCT(JointSpring, spring, damper, targetPosition)

// ---- WheelFrictionCurve: grip against slip --------------------------------------------------------------------
/// Grip (a multiple of the wheel's load) against slip: rises linearly from 0 to `extremumValue` at `extremumSlip`,
/// falls to `asymptoteValue` at `asymptoteSlip`, then stays there; everything is multiplied by `stiffness`.
/// Forward slip is the wheel's surface speed minus its ground speed over the ground speed; sideways slip is the
/// sideways speed over the rolling speed (the tangent of the slip angle). Both use at least 1 m/s as the speed.
struct WheelFrictionCurve {
  float extremumSlip = 0.15f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.6f;
  float asymptoteValue = 0.75f;
  float stiffness = 1.0f;
};
REFLECT_STRUCT(WheelFrictionCurve, extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness)

// ---- WheelHit: the tyre's contact with the ground -------------------------------------------------------------
struct WheelHit {
  Vector3 point;        // where the tyre touches the ground
  Vector3 normal;       // the ground's normal there
  Vector3 forwardDir;   // rolling direction along the ground
  Vector3 sidewaysDir;  // to the wheel's right along the ground
  float force = 0;      // suspension force, newtons (the tyre's load)
  /// Negative while the wheel spins faster than the ground passes (accelerating), positive while it turns slower
  /// (braking; 1 when locked).
  float forwardSlip = 0;
  /// Positive while the tyre slides to its right.
  float sidewaysSlip = 0;
  Ref<Collider> collider;  // what the wheel stands on
};

// ---- WheelCollider --------------------------------------------------------------------------------------------
class WheelCollider : public Component {
 public:
  // ---- settings (serialised) ----
  Vector3 center;                     // in the object's local space: the wheel centre at full compression
  float radius = 0.35f;               // metres
  float mass = 20.0f;                 // kilograms (its spin inertia is that of a disc)
  float suspensionDistance = 0.3f;    // metres of travel
  /// Tyre forces act this far above the contact point; raising it towards the centre of mass means less body roll.
  float forceAppPointDistance = 0.0f;
  /// Torque (Nm per rad/s) that slows a freely spinning wheel.
  float wheelDampingRate = 0.25f;
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.15f, 1.0f, 0.5f, 0.8f, 1.0f};

  // ---- driven every step by a car controller (not serialised) ----
  float motorTorque = 0;  // Nm, positive drives forward
  float brakeTorque = 0;  // Nm, never negative
  float steerAngle = 0;   // degrees about the wheel's up axis, positive to the right

  // ---- read ----
  /// Revolutions per minute, positive when rolling forward.
  float rpm() const;
  bool isGrounded() const { return grounded_; }
  /// The contact of the last step; false (and `hit` untouched) when the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  /// Where the visible wheel goes now: at its centre along the suspension, steered and spun.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  /// The same pose in the space of this wheel's parent (cheaper: for a visible wheel that shares the parent).
  void GetLocalPose(Vector3& position, Quaternion& rotation) const;
  /// 0 fully extended … 1 fully compressed (1 while bottomed out); 0 in the air.
  float compression() const { return compression_; }
  /// The body's weight carried by this wheel at rest, kilograms.
  float sprungMass() const { return sprungMass_; }
  Rigidbody* attachedRigidbody() const;

  void Awake() override;
  void OnEnable() override;

 private:
  friend struct PhysicsWorld;
  bool grounded_ = false;
  float omega_ = 0;        // rad/s
  float spinDegrees_ = 0;  // visual roll angle
  float compression_ = 0;
  float extension_ = 0;    // metres from full compression to the wheel centre
  float sprungMass_ = 0;
  WheelHit hit_;
};

}  // namespace engine

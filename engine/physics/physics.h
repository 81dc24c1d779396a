// Vaulter engine — physics: the queries and world settings every game component uses.
//
// Bullet owns the world (engine/physics/physics_system.h steps it once per 0.02 s fixed step). Components put things
// into it: Rigidbody (rigidbody.h), the colliders (collider.h and its four shapes), WheelCollider (wheel_collider.h).
// This header holds what is shared by all of them: force modes, ray casts, contacts, layers and the layer matrix.
//
// Units are metres, kilograms and seconds; the world is left-handed with Y up, as everywhere in the engine.
//
// Sections: enums · RaycastHit · ContactPoint and Collision · LayerMask · Physics (settings and queries)
#pragma once

#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class Collider;
class Rigidbody;

// ---- enums --------------------------------------------------------------------------------------------------------
/// How AddForce and friends interpret their vector.
enum class ForceMode : int {
  Force = 0,           // newtons, spread over the next step (mass matters)
  Impulse = 1,         // newton-seconds, applied at once (mass matters)
  VelocityChange = 2,  // metres per second, applied at once (mass ignored)
  Acceleration = 5,    // metres per second squared over the next step (mass ignored)
};

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction : int {
  UseGlobal = 0,  // Physics::queriesHitTriggers decides
  Ignore = 1,
  Collide = 2,
};

// ---- RaycastHit ---------------------------------------------------------------------------------------------------
/// What a ray met. The references read empty if the collider is destroyed later; read them in the same frame.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's attached rigid body, empty for static colliders
  /// The hit collider's transform, nullptr when the collider is gone.
  Transform* transform() const;
};

// ---- ContactPoint and Collision -----------------------------------------------------------------------------------
struct ContactPoint {
  Vector3 point;
  Vector3 normal;        // points from the other collider towards this one
  float separation = 0;  // negative while penetrating
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

/// Handed to OnCollisionEnter: the other side of a new contact, seen from the receiving component.
struct Collision {
  /// Velocity of the other body relative to this one at the first contact point, just before the impact.
  Vector3 relativeVelocity;
  Ref<Collider> collider;    // the other collider
  Ref<Rigidbody> rigidbody;  // the other collider's rigid body (empty when static)
  std::vector<ContactPoint> contacts;
  GameObject* gameObject() const;
  Transform* transform() const;
};

// ---- LayerMask: names of the 32 layers ----------------------------------------------------------------------------
namespace LayerMask {
/// Layer index of a name ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5, "Wheel" 8,
/// "Vehicle" 9, "Track" 10, and any name given with SetLayerName); -1 when unknown.
int NameToLayer(const std::string& name);
/// Name of a layer, empty when unnamed.
std::string LayerToName(int layer);
void SetLayerName(int layer, const std::string& name);
/// Mask with the bits of the named layers set (unknown names are skipped).
int GetMask(const std::vector<std::string>& names);
}  // namespace LayerMask

// ---- Physics: world settings and queries --------------------------------------------------------------------------
namespace Physics {
/// Gravity of every world, read at each step. Default (0, -9.81, 0).
extern Vector3 gravity;
/// Whether queries see triggers when they pass QueryTriggerInteraction::UseGlobal. Default true.
extern bool queriesHitTriggers;

inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
inline constexpr int AllLayers = -1;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

/// Closest hit of the ray from `origin` along `direction` (normalised here) within `maxDistance`, against enabled
/// colliders on the layers of `layerMask`. False (and `hit` untouched) when nothing is hit.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
/// Every hit along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                   int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

/// Rays fanning out from one origin (a car's sensors), sharing one search of the world: distances[i] is how far
/// along directions[i] (normalised here), within lengths[i], the nearest collider on `layerMask` lies that is not
/// part of the object tree under `ignoreRoot` (the car itself), or -1 when the ray meets none. The hits are those of
/// RaycastAll, for the price of about one ray.
void RaycastFan(Vector3 origin, std::span<const Vector3> directions, std::span<const float> lengths, int layerMask,
                QueryTriggerInteraction queryTriggerInteraction, const Transform* ignoreRoot,
                std::span<float> distances);

/// The rigid bodies on `layer` that take part in the physics (on active objects, not being destroyed), in no
/// particular order: a cheap look round for the cars near a car.
void RigidbodiesOnLayer(int layer, std::vector<Rigidbody*>& out);

/// The layer collision matrix: colliders on layers `a` and `b` pass through each other (and raise no contact
/// callbacks) while the pair is ignored. Symmetric; takes effect at the next physics step.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);
/// Every pair collides again (tests start from this).
void ResetLayerCollisionMatrix();
/// Bit mask of the layers that layer `a` collides with.
int GetLayerCollisionMask(int a);
}  // namespace Physics

}  // namespace engine

// Vaulter engine — the physics world's insides (engine/physics only; game code includes physics.h and friends).
//
// Every Bullet object carries a user pointer to an ObjectTag owned by the entry that owns the Bullet object, so the
// pointer lives exactly as long as the object is in the world. The tag holds Refs to the components it stands for,
// so a tag whose collider has been destroyed reads empty instead of dangling.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/mesh_bvh.h"
#include "engine/physics/mesh_grid.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct BodyEntry;
struct ColliderEntry;

/// What Bullet's user pointer points at.
struct ObjectTag {
  enum class Kind { Static, Trigger, Body } kind = Kind::Static;
  Ref<Collider> collider;    // Static and Trigger
  Ref<Rigidbody> rigidbody;  // Body, and a Trigger that rides on a body
  BodyEntry* body = nullptr;  // Body: resolves compound children (valid while the object is in the world)
  uint64_t ownerKey = 0;     // the rigid body this object belongs to (0: none), to skip self-contacts
  int layer = 0;
  bool movable = false;      // a body, or a trigger riding on one
  bool dynamic = false;      // simulated (not kinematic)
  const MeshGrid* grid = nullptr;  // static meshes
};

inline const ObjectTag* TagOf(const btCollisionObject* o) {
  return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

/// The local poses of a Transform chain, to notice cheaply when something in it moved or was re-parented.
struct ChainCache {
  enum class Result { Same, Moved, Reparented };
  struct Link {
    const Transform* t;
    uint64_t version;  // Transform::poseVersion() when captured: the same version needs no comparison
    Vector3 p;
    Quaternion r;
    Vector3 s;
  };
  std::vector<Link> links;
  /// Whether the chain from `t` up to, not including, `stopAt` differs from last time (and re-captures it). With
  /// `watch`, its links are watched (Transform::Watch) and Still() can answer until the next check.
  Result Check(const Transform* t, const Transform* stopAt, bool watch = false);
  /// Whether the chain as last checked (watched) cannot have changed since: every link's pose is tracked, and no
  /// watched transform has changed since the check.
  bool Still() const { return stillAt != 0 && stillAt == Transform::watchedChangeClock(); }
  /// Forgets the chain (its owner changed): the next Check captures it again.
  void Forget() {
    links.clear();
    stillAt = 0;
  }
  uint64_t stillAt = 0;  // Transform::watchedChangeClock() at the last check of an all-tracked chain (0: none)
};

struct ColliderEntry {
  Ref<Collider> ref;
  uint64_t key = 0;
  Ref<Rigidbody> owner;       // the body it belongs to, as last resolved
  uint64_t ownerKey = 0;
  bool ownerResolved = false;
  bool partOfBody = false;    // a child of the owner's compound shape
  bool wanted = false;        // live, enabled and active at the last sync
  bool built = false;         // `shape` matches `desc`/`scale`
  Collider::ShapeDesc desc;
  Vector3 scale{1, 1, 1};
  bool trigger = false;
  int layer = 0;
  bool warnedMeshOnBody = false;
  bool roleDirty = true;
  ChainCache chain;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<MeshBvh> meshBvh;  // the mesh shape's tree (the shape does not own it)
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<MeshGrid> meshGrid;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers (not compound children)
  bool inWorld = false;
  ObjectTag tag;
  btTransform localInObject;  // triggers riding on a body: pose in the body object's frame
};

struct WheelEntry {
  Ref<WheelCollider> ref;
  uint64_t key = 0;
  Ref<Rigidbody> owner;
  uint64_t ownerKey = 0;
  bool ownerResolved = false;
  bool posed = false;
  Vector3 center;  // WheelCollider::center the local pose was taken with
  ChainCache chain;
  float share = 0.25f;  // of the body's weight this wheel carries at rest (from where the centre of mass sits)
  // This step's contact, between the suspension pass and the tyre pass.
  bool contact = false;
  btVector3 point, normal, up, heading;
  float compression = 0, load = 0;
  Ref<Collider> ground;
  btRigidBody* groundBody = nullptr;
  Vector3 localPos;  // wheel centre at full compression, in the owner object's frame
  Quaternion localRot;
};

struct BodyEntry {
  Ref<Rigidbody> ref;
  uint64_t key = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<Ref<Collider>> children;  // compound child index → collider
  ObjectTag tag;
  bool inWorld = false;
  bool needsRebuild = true;
  bool wanted = false;
  bool stillOnReturn = false;  // came back from an inactive object: it starts at rest
  // Settings as last applied.
  float mass = -1, drag = -1, angularDrag = -1, sleepThreshold = -1;
  bool kinematic = false, useGravity = true;
  Vector3 com;
  int constraints = -1;
  int layer = 0;
  // Pose written to the Transform after the last step (a different Transform pose means a teleport).
  bool written = false;
  Vector3 writtenPos;
  Quaternion writtenRot;
  // Velocities before this step (collision events report the impact speed, not the speed after it).
  btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0}, preCom{0, 0, 0};
  std::vector<WheelEntry*> wheels;
  float minExtent = 0.1f;
  // What the wheels' weight shares were last worked out from (see WeightShares).
  struct ShareInput {
    const WheelEntry* wheel;
    bool counts;
    Vector3 at;
  };
  std::vector<ShareInput> shareInputs;
  Vector3 shareCom;
};

struct PhysicsWorld {
  PhysicsWorld();
  ~PhysicsWorld();

  // Registration: components call these from Awake/OnEnable/OnDisable; the work happens at the next sync.
  void Add(Collider& c);
  void Add(Rigidbody& rb);
  void Add(WheelCollider& w);
  void Touch() { dirty = true; }
  void BodiesChanged() { dirty = true; ownersDirty = true; }

  /// Brings the world up to date (step 1 of the fixed step). Queries call it when something was added or removed.
  void Sync();
  void SyncIfDirty() {
    if (dirty && !locked) Sync();
  }
  void Step(float dt);

  // Queries.
  struct RayFilter {
    int layerMask = Physics::DefaultRaycastLayers;
    bool hitTriggers = true;
    uint64_t ignoreOwner = 0;
  };
  struct RayResult {
    float fraction = 1;
    btVector3 normal{0, 1, 0};
    Ref<Collider> collider;
    const ObjectTag* tag = nullptr;
  };
  bool RaycastClosest(const btVector3& from, const btVector3& to, const RayFilter& f, RayResult& out) const;
  /// The same against a list of objects found beforehand (a car's wheels share one broadphase query).
  bool RaycastAmong(const std::vector<const btCollisionObject*>& objects, const btVector3& from, const btVector3& to,
                    const RayFilter& f, RayResult& out) const;
  void RaycastEvery(const btVector3& from, const btVector3& to, const RayFilter& f, std::vector<RaycastHit>& out) const;
  /// Rays from one point sharing one broadphase search: for ray i (from → to[i]) the fraction of the nearest hit
  /// whose collider is not under `ignoreRoot`, or -1. The hits are those RaycastEvery would list.
  void RaycastFan(const btVector3& from, std::span<const btVector3> to, const RayFilter& f, const Transform* ignoreRoot,
                  std::span<float> fractions) const;
  Ref<Collider> ResolveCollider(const ObjectTag* tag, int childIndex) const;
  static bool ColliderLive(const Ref<Collider>& c);

  BodyEntry* FindBody(const Rigidbody& rb);
  BodyEntry* BodyOf(uint64_t key) {
    auto it = bodyByKey.find(key);
    return it == bodyByKey.end() ? nullptr : it->second;
  }
  static uint64_t KeyOf(const Object& o) {
    auto id = o.instanceId();
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
  }
  /// Body frame (centre of mass) ⇄ object frame.
  static btTransform ObjectPose(const Transform& t);
  btTransform BodyToObject(const BodyEntry& b) const;

  // Bullet.
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btSphereShape> placeholder;  // the shape of a body without colliders (it meets nothing)

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<std::unique_ptr<WheelEntry>> wheels;
  std::unordered_map<uint64_t, BodyEntry*> bodyByKey;
  std::unordered_set<uint64_t> known;  // components already registered

  bool dirty = true;
  bool ownersDirty = true;
  bool locked = false;  // while stepping and while contact callbacks run
  Vector3 appliedGravity{0, 0, 0};
  bool gravitySet = false;
  int matrixVersion = -1;
  long long steps = 0;

  // Contacts, reused from step to step.
  struct PairKey {
    uint64_t a = 0, b = 0;
    bool operator==(const PairKey&) const = default;
  };
  struct Pair {
    PairKey key;
    Ref<Collider> a, b;
    // Their rigid bodies as the world knew them this step (empty for static ones).
    Ref<Rigidbody> bodyA, bodyB;
    // Collisions only: first contact, seen from a (normal from b towards a).
    Vector3 point, normal;
    float separation = 0;
    Vector3 relativeVelocity;  // velocity of b relative to a
  };
  // Few pairs touch at once: plain vectors searched in order allocate nothing once they have grown.
  std::vector<Pair> triggerPairs, prevTriggerPairs, collisionPairs, prevCollisionPairs;
  static bool HasPair(const std::vector<Pair>& pairs, const PairKey& key) {
    for (const Pair& p : pairs)
      if (p.key == key) return true;
    return false;
  }
  struct Event {
    enum class Type { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter } type;
    Pair pair;
  };
  std::vector<Event> events;
  std::vector<Ref<Component>> receivers;
  std::vector<const btCollisionObject*> wheelCandidates;
  mutable std::vector<const btCollisionObject*> fanCandidates;

 private:
  void SyncBodies();
  void SyncColliders();
  void RebuildBody(BodyEntry& b);
  void ApplyBodySettings(BodyEntry& b, Rigidbody& rb);
  void SyncBodyPoses();
  void SyncWheels();
  void SyncCollider(ColliderEntry& e, Collider& c);
  void PlaceCollider(ColliderEntry& e, Collider& c);
  void DetachChild(ColliderEntry& e);
  btTransform ColliderPose(const ColliderEntry& e, const Collider& c) const;
  void RemoveColliderObject(ColliderEntry& e);
  void RemoveBodyObject(BodyEntry& b);
  bool BuildShape(ColliderEntry& e, Collider& c);
  void StepWheels(float dt);
  struct LocalBody;
  void WheelSuspension(WheelEntry& we, WheelCollider& w, BodyEntry& b, LocalBody& lb, float dt);
  void WheelCandidates(BodyEntry& b, const LocalBody& lb);
  void WeightShares(BodyEntry& b);
  void WheelTyre(WheelEntry& we, WheelCollider& w, LocalBody& lb, float dt);
  void WriteBack();
  void GatherContacts();
  void Dispatch();
  void DeliverPair(Event::Type type, const Pair& p);
  static Rigidbody* BodyOf(const Collider& c, const Ref<Rigidbody>& known);
};

}  // namespace engine

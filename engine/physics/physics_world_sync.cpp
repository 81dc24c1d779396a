// Vaulter engine — bringing the physics world up to date with the scene: bodies, colliders, wheels and poses.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/debug.h"
#include "engine/physics/layer_matrix.h"
#include "engine/physics/mesh_bvh.h"

namespace engine {

namespace {

/// The body's frame (its centre of mass) from its object's frame.
btTransform WithCom(const btTransform& object, Vector3 com) {
  // The rotation stays the object's and only the origin moves. An unrotated object at (0, 1, 0)
  // with com (0, -0.5, 0) gives a frame at (0, 0.5, 0).
  btTransform t = object;
  t.setOrigin(object * ToBt(com));
  return t;
}

Vector3 AbsScale(const Transform& t) {
  Vector3 s = t.lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace

// ---- ChainCache -----------------------------------------------------------------------------------------------
ChainCache::Result ChainCache::Check(const Transform* t, const Transform* stopAt, bool watch) {
  // Compares the transforms from t up to, but not including, stopAt with the cached links and
  // refreshes the links on the way. A null stopAt walks to the root. Reparented outranks Moved, so
  // a later pose change never hides a changed parent.
  Result result = Result::Same;
  size_t i = 0;
  for (const Transform* x = t; x && x != stopAt; x = x->parent(), ++i) {
    const uint64_t version = x->poseVersion();
    // The version proves a pose unchanged only while the transform is tracked; otherwise the
    // values themselves are compared below.
    if (i < links.size() && links[i].t == x && links[i].version == version && x->poseTracked()) continue;
    Vector3 p = x->localPosition();
    Quaternion r = x->localRotation();
    Vector3 s = x->localScale();
    if (i >= links.size()) {
      links.push_back({x, version, p, r, s});
      result = Result::Reparented;
      continue;
    }
    Link& l = links[i];
    if (l.t != x) {
      l = {x, version, p, r, s};
      result = Result::Reparented;
    } else if (!(l.p == p) || !(l.r == r) || !(l.s == s)) {
      l = {x, version, p, r, s};
      if (result == Result::Same) result = Result::Moved;
    } else {
      l.version = version;  // written with the same values
    }
  }
  // The chain became shorter, for example from three links to two, so the leftover links belong to
  // former ancestors.
  if (i != links.size()) {
    links.resize(i);
    result = Result::Reparented;
  }
  // One untracked link is enough to make stillAt 0, since a change to that link could go unnoticed
  // by the clock.
  bool tracked = watch;
  for (const Link& l : links) {
    if (!watch) break;
    l.t->Watch();
    tracked = tracked && l.t->poseTracked();
  }
  stillAt = tracked ? Transform::watchedChangeClock() : 0;
  return result;
}

// ---- sync -----------------------------------------------------------------------------------------------------
void PhysicsWorld::Sync() {
  // The order matters. Bodies and colliders first mark what has to be rebuilt, so a body with
  // several changed colliders is rebuilt once, with all of them. Poses come last, when every body
  // exists in its final form.
  if (locked) return;
  if (!gravitySet || !(appliedGravity == Physics::gravity)) {
    world->setGravity(ToBt(Physics::gravity));
    appliedGravity = Physics::gravity;
    gravitySet = true;
    // Bodies with useGravity off stay at zero whatever the world's gravity becomes.
    for (auto& b : bodies)
      if (b->body && !b->useGravity) b->body->setGravity(btVector3(0, 0, 0));
  }
  if (matrixVersion != LayerMatrix::Version()) {
    // Pairs that are now ignored (or no longer ignored) are found again by re-entering the broadphase.
    matrixVersion = LayerMatrix::Version();
    for (auto& c : colliders)
      if (c->object && c->inWorld) {
        world->removeCollisionObject(c->object.get());
        world->addCollisionObject(c->object.get());
      }
    for (auto& b : bodies)
      if (b->body && b->inWorld) {
        world->removeRigidBody(b->body.get());
        world->addRigidBody(b->body.get());
      }
  }
  SyncBodies();
  SyncColliders();
  // A body that is not wanted keeps its mark and is rebuilt when it comes back.
  for (auto& b : bodies)
    if (b->wanted && b->needsRebuild) RebuildBody(*b);
  SyncWheels();
  SyncBodyPoses();
  ownersDirty = false;
  dirty = false;
}

void PhysicsWorld::SyncBodies() {
  for (auto& b : bodies) {
    Rigidbody* rb = b->ref.get();
    if (!rb) {
      // The body leaves the world before it is freed, and is freed before the compound shape it
      // points to.
      RemoveBodyObject(*b);
      for (auto& c : colliders)
        if (c && c->ownerKey == b->key) {
          // The former colliders and wheels look for an owner again later in this same Sync,
          // perhaps finding a body further up the hierarchy.
          c->partOfBody = false;
          c->ownerResolved = false;
        }
      for (WheelEntry* w : b->wheels) w->ownerResolved = false;
      b->children.clear();
      b->body.reset();
      b->compound.reset();
      bodyByKey.erase(b->key);
      known.erase(b->key);
      ownersDirty = true;
      // The slot is only emptied here and erased after the loop, so the iteration stays valid.
      b.reset();
      continue;
    }
    bool want = rb->gameObject().activeInHierarchy() && !rb->gameObject().destroyRequested();
    if (want != b->wanted) {
      b->wanted = want;
      if (!want) {
        RemoveBodyObject(*b);
      } else {
        b->needsRebuild = true;
        b->stillOnReturn = b->body != nullptr;  // a car switched off and on again does not keep its old speed
      }
    }
    // Settings changed while the body is inactive are not lost, because its return forces a
    // rebuild that applies them all.
    if (want) ApplyBodySettings(*b, *rb);
  }
  bodies.erase(std::remove(bodies.begin(), bodies.end(), nullptr), bodies.end());
}

// Compares the Rigidbody's fields with the values last applied and passes on the differences.
// Mass, centre of mass, layer and the kinematic switch need a full rebuild, as the child poses,
// the inertia or the tag depend on them.
void PhysicsWorld::ApplyBodySettings(BodyEntry& b, Rigidbody& rb) {
  float mass = std::max(rb.mass, 1e-4f);
  if (!b.body || rb.isKinematic != b.kinematic || mass != b.mass || !(rb.centerOfMass == b.com) ||
      rb.gameObject().layer() != b.layer) {
    b.needsRebuild = true;
    return;  // the rebuild applies the rest
  }
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    // Damping per second as "v /= 1 + drag·dt" each 0.02 s step, in Bullet's "v *= (1 - d)^dt" form.
    const float dt = 0.02f;
    // With drag 1 a step keeps 1/1.02 = 0.9804 of the speed. Fifty steps keep 0.3715, so d is
    // 0.6285, and Bullet's 0.3715^0.02 gives 0.9804 again. Negative drag counts as 0.
    auto conv = [dt](float c) { return 1.0f - std::pow(1.0f / (1.0f + std::max(0.0f, c) * dt), 1.0f / dt); };
    b.body->setDamping(conv(rb.drag), conv(rb.angularDrag));
    // The script's own value is remembered, not the converted one, so that the comparison above
    // can match.
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
  }
  if (rb.useGravity != b.useGravity) {
    b.useGravity = rb.useGravity;
    int flags = b.body->getFlags();
    if (rb.useGravity) {
      b.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
      b.body->setGravity(ToBt(Physics::gravity));
    } else {
      // The flag is needed besides the zero: Bullet gives world gravity to any dynamic body
      // without it when the body is added to the world.
      b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
      b.body->setGravity(btVector3(0, 0, 0));
    }
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    int c = rb.constraints;
    namespace RC = RigidbodyConstraints;
    // A factor of 0 cancels what the solver does along that world axis, and 1 leaves it alone.
    b.body->setLinearFactor(btVector3((c & RC::FreezePositionX) ? 0 : 1, (c & RC::FreezePositionY) ? 0 : 1,
                                      (c & RC::FreezePositionZ) ? 0 : 1));
    b.body->setAngularFactor(btVector3((c & RC::FreezeRotationX) ? 0 : 1, (c & RC::FreezeRotationY) ? 0 : 1,
                                       (c & RC::FreezeRotationZ) ? 0 : 1));
  }
  if (rb.sleepThreshold != b.sleepThreshold) {
    b.sleepThreshold = rb.sleepThreshold;
    // The threshold is kinetic energy per unit of mass, so v = sqrt(2E): 0.005 becomes 0.1, used
    // for both linear and angular speed.
    float v = std::sqrt(2.0f * std::max(0.0f, rb.sleepThreshold));
    b.body->setSleepingThresholds(v, v);
  }
}

void PhysicsWorld::SyncColliders() {
  for (auto& ep : colliders) {
    ColliderEntry& e = *ep;
    Collider* c = e.ref.get();
    if (!c) {
      DetachChild(e);
      RemoveColliderObject(e);
      known.erase(e.key);
      ep.reset();
      continue;
    }
    SyncCollider(e, *c);
  }
  colliders.erase(std::remove(colliders.begin(), colliders.end(), nullptr), colliders.end());
}

// Brings one collider up to date: finds its owner, checks its chain, then rebuilds, re-places or
// merely moves it. The second pass runs only when the first finds that the collider now belongs to
// a different body.
void PhysicsWorld::SyncCollider(ColliderEntry& e, Collider& c) {
  bool want = c.isActiveAndEnabled() && !c.gameObject().destroyRequested();
  // A track piece in place, as it was at the last step: nothing to do (the general path below would find the same).
  if (want && e.wanted && e.built && !e.roleDirty && e.ownerResolved && !ownersDirty && e.ownerKey == 0 &&
      e.chain.Still() && c.isTrigger == e.trigger && c.gameObject().layer() == e.layer && c.shapeDesc() == e.desc)
    return;
  for (int pass = 0; pass < 2; ++pass) {
    if (ownersDirty || !e.ownerResolved) {
      Rigidbody* o = c.attachedRigidbody();
      uint64_t ok = o ? KeyOf(*o) : 0;
      if (!e.ownerResolved || ok != e.ownerKey) {
        // What was built for the old owner is taken down first. The chain is forgotten too, as it
        // was measured up to that owner's transform.
        DetachChild(e);
        RemoveColliderObject(e);
        e.owner = Ref<Rigidbody>(o);
        e.ownerKey = ok;
        e.chain.Forget();
        e.roleDirty = true;
      }
      e.ownerResolved = true;
    }
    if (!want) break;
    Rigidbody* owner = e.owner.get();
    // Most colliders sit on track pieces nobody moves: their chain is not walked while nothing watched changed.
    const bool still = e.chain.Still();
    ChainCache::Result chain =
        still ? ChainCache::Result::Same : e.chain.Check(&c.transform(), owner ? &owner->transform() : nullptr, true);
    if (chain == ChainCache::Result::Reparented && pass == 0) {
      // Moved under another body (or out of one): find the owner again, then look at the chain again.
      Rigidbody* o = c.attachedRigidbody();
      // A collider moved elsewhere under the same body keeps its owner and is handled below as a
      // plain move.
      if ((o ? KeyOf(*o) : 0) != e.ownerKey) {
        e.ownerResolved = false;
        continue;
      }
    }
    bool moved = chain != ChainCache::Result::Same;
    Collider::ShapeDesc desc = c.shapeDesc();
    // The body's own scale counts too, and is outside the chain; without a body the chain holds every factor.
    Vector3 scale = still && !owner ? e.scale : AbsScale(c.transform());
    bool trig = c.isTrigger;
    int layer = c.gameObject().layer();
    bool shapeChanged = !e.built || !(desc == e.desc) || !(scale == e.scale);
    bool roleChanged = e.roleDirty || trig != e.trigger || layer != e.layer || !e.wanted;
    if (shapeChanged || roleChanged) {
      // Detaching and removing come before BuildShape, which frees the old shape that the compound
      // or the collision object still points to.
      DetachChild(e);
      RemoveColliderObject(e);
      e.wanted = true;
      e.trigger = trig;
      e.layer = layer;
      e.roleDirty = false;
      if (shapeChanged) {
        e.desc = desc;
        e.scale = scale;
        e.built = BuildShape(e, c);
      }
      if (e.built) PlaceCollider(e, c);
    } else if (moved && e.built) {
      if (e.partOfBody) {
        DetachChild(e);  // the body takes the new child pose when it is rebuilt
      } else if (e.object && e.ownerKey == 0) {
        // The bounds are refreshed at once so that the broadphase finds the collider at its new
        // place.
        e.object->setWorldTransform(ColliderPose(e, c));
        world->updateSingleAabb(e.object.get());
      } else if (e.object && owner) {
        // A trigger on a body stores only its place relative to the body; SyncBodyPoses turns that
        // into a world pose.
        e.localInObject = ObjectPose(owner->transform()).inverse() * ColliderPose(e, c);
      }
    }
    return;
  }
  // Not wanted (disabled, inactive or being destroyed).
  if (e.wanted) {
    DetachChild(e);
    RemoveColliderObject(e);
    e.wanted = false;
  }
}

// Builds e.shape from e.desc and e.scale, both of which must be set beforehand. On false there is
// no shape, and the caller places nothing.
bool PhysicsWorld::BuildShape(ColliderEntry& e, Collider& c) {
  // The old shape goes first because a mesh shape points into the tree and the vertex interface
  // freed after it.
  e.shape.reset();
  e.meshBvh.reset();
  e.meshInterface.reset();
  e.meshGrid.reset();
  const Collider::ShapeDesc& s = e.desc;
  Vector3 k = e.scale;
  auto maxOf = [](float a, float b) { return std::max(a, b); };
  switch (s.kind) {
    case Collider::ShapeDesc::Kind::Box: {
      Vector3 h = Vector3::Scale(s.size, k) * 0.5f;
      // Half sizes are kept at 1 mm or more, so a flat box or a zero scale still gives a usable
      // shape.
      h = {std::max(std::fabs(h.x), 1e-3f), std::max(std::fabs(h.y), 1e-3f), std::max(std::fabs(h.z), 1e-3f)};
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // Bullet keeps the margin inside the box; thin boxes need a thinner margin to keep their size.
      float m = std::min({0.04f, h.x * 0.5f, h.y * 0.5f, h.z * 0.5f});
      box->setMargin(m);
      e.shape = std::move(box);
      break;
    }
    case Collider::ShapeDesc::Kind::Sphere:
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
      // becomes 1.5.
      e.shape = std::make_unique<btSphereShape>(std::max(1e-3f, std::fabs(s.radius) * maxOf(k.x, maxOf(k.y, k.z))));
      break;
    case Collider::ShapeDesc::Kind::Capsule: {
      int d = std::clamp(s.direction, 0, 2);
      float along = d == 0 ? k.x : (d == 1 ? k.y : k.z);
      float across = d == 0 ? maxOf(k.y, k.z) : (d == 1 ? maxOf(k.x, k.z) : maxOf(k.x, k.y));
      float r = std::max(1e-3f, std::fabs(s.radius) * across);
      // The height includes both round ends, while Bullet wants the straight part only. Height 2
      // with radius 0.5 leaves 1; height 1 leaves nothing, and the capsule becomes a sphere.
      float cyl = std::fabs(s.height) * along - 2.0f * r;
      if (cyl <= 1e-4f) e.shape = std::make_unique<btSphereShape>(r);
      else if (d == 0) e.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (d == 1) e.shape = std::make_unique<btCapsuleShape>(r, cyl);
      else e.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      break;
    }
    case Collider::ShapeDesc::Kind::Mesh: {
      if (!s.vertices || !s.triangles) return false;
      const auto& v = *s.vertices;
      const auto& t = *s.triangles;
      if (v.empty() || t.empty()) return false;  // an empty mesh is legal: nothing to collide with yet
      if (t.size() % 3 != 0) {
        Debug::LogError("MeshCollider on '" + c.transform().path() + "': " + std::to_string(t.size()) +
                        " triangle indices is not a multiple of 3; the mesh is left out");
        return false;
      }
      // Bullet reads vertices by index without a bounds check, so one bad index rejects the whole
      // mesh.
      for (size_t i = 0; i < t.size(); ++i)
        if (t[i] < 0 || static_cast<size_t>(t[i]) >= v.size()) {
          Debug::LogError("MeshCollider on '" + c.transform().path() + "': triangles[" + std::to_string(i) +
                          "] = " + std::to_string(t[i]) + " is outside the " + std::to_string(v.size()) +
                          " vertices; the mesh is left out");
          return false;
        }
      // Bullet's vertex array keeps pointers and copies nothing, so these two vectors must stay
      // unchanged for as long as the shape lives.
      e.meshVertices.resize(v.size() * 3);
      for (size_t i = 0; i < v.size(); ++i) {
        e.meshVertices[i * 3] = v[i].x;
        e.meshVertices[i * 3 + 1] = v[i].y;
        e.meshVertices[i * 3 + 2] = v[i].z;
      }
      e.meshIndices = t;
      e.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(t.size() / 3), e.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(v.size()), e.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      std::unique_ptr<btBvhTriangleMeshShape> mesh;
      if (k == Vector3::one()) {
        // Bullet's own bounds and tree, worked out faster (mesh_bvh.h).
        btVector3 lo, hi;
        MeshBvh::Bounds(e.meshVertices, e.meshIndices, lo, hi);
        e.meshInterface->setPremadeAabb(lo, hi);
        // The last argument tells Bullet not to build its own tree; the one made below is set
        // instead. The shape does not own that tree, so the entry keeps it alive.
        mesh = std::make_unique<btBvhTriangleMeshShape>(e.meshInterface.get(), true, false);
        e.meshBvh = std::make_unique<MeshBvh>();
        e.meshBvh->Build(*e.meshInterface, mesh->getLocalAabbMin(), mesh->getLocalAabbMax());
        mesh->setOptimizedBvh(e.meshBvh.get());
      } else {
        // Scaled: Bullet builds the tree again and finds the scaled bounds through the first one.
        mesh = std::make_unique<btBvhTriangleMeshShape>(e.meshInterface.get(), true, true);
        mesh->setLocalScaling(ToBt(k));
      }
      e.shape = std::move(mesh);
      e.meshGrid = std::make_unique<MeshGrid>();
      // The grid takes the same scale as the shape, so that short rays tested against it agree
      // with the collision mesh.
      e.meshGrid->Build(e.meshVertices, e.meshIndices, ToBt(k));
      break;
    }
  }
  return true;
}

// There are three outcomes: a mesh under a body is left out, a solid collider under a body becomes
// part of its compound, and anything else gets a collision object of its own.
void PhysicsWorld::PlaceCollider(ColliderEntry& e, Collider& c) {
  Rigidbody* owner = e.owner.get();
  if (e.desc.kind == Collider::ShapeDesc::Kind::Mesh && owner) {
    if (!e.warnedMeshOnBody)
      Debug::LogWarning("MeshCollider on '" + c.transform().path() +
                        "' sits under a Rigidbody; mesh colliders are for static ground only, so it is left out");
    e.warnedMeshOnBody = true;
    return;
  }
  if (owner && !e.trigger) {
    // No object is made here. RebuildBody collects the shape later in the same Sync.
    if (BodyEntry* b = BodyOf(e.ownerKey)) b->needsRebuild = true;
    return;
  }
  e.object = std::make_unique<btCollisionObject>();
  e.object->setCollisionShape(e.shape.get());
  e.object->setFriction(c.friction);
  e.object->setRestitution(c.bounciness);
  e.tag = ObjectTag{};
  e.tag.kind = e.trigger ? ObjectTag::Kind::Trigger : ObjectTag::Kind::Static;
  e.tag.collider = e.ref;
  e.tag.rigidbody = e.owner;
  e.tag.ownerKey = e.ownerKey;
  e.tag.layer = e.layer;
  e.tag.movable = owner != nullptr;
  e.tag.grid = e.desc.kind == Collider::ShapeDesc::Kind::Mesh ? e.meshGrid.get() : nullptr;
  // Bullet holds the address of the tag inside this entry, so the entry must not move in memory
  // while its object exists.
  e.object->setUserPointer(&e.tag);
  // Bullet still finds the contacts of a trigger but does not push anything apart.
  int flags = e.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (owner) {
    // A trigger riding on a body: moved with it before every step.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    e.object->setCollisionFlags(flags);
    // Bullet skips pairs in which neither object is active. Staying awake lets the trigger still
    // meet sleeping bodies.
    e.object->forceActivationState(DISABLE_DEACTIVATION);
    e.localInObject = ObjectPose(owner->transform()).inverse() * ColliderPose(e, c);
    e.object->setWorldTransform(ObjectPose(owner->transform()) * e.localInObject);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    e.object->setCollisionFlags(flags);
    e.object->forceActivationState(ISLAND_SLEEPING);
    e.object->setWorldTransform(ColliderPose(e, c));
  }
  // Adding comes last, since Bullet computes the broadphase bounds from the shape and pose set
  // above.
  world->addCollisionObject(e.object.get());
  e.inWorld = true;
}

// Gathers the shapes of the body's solid colliders into one compound and sets up the Bullet body
// around it. An existing Bullet body is reused, so its velocity survives a rebuild.
void PhysicsWorld::RebuildBody(BodyEntry& b) {
  Rigidbody* rb = b.ref.get();
  if (!rb) return;
  RemoveBodyObject(b);
  if (!b.compound) b.compound = std::make_unique<btCompoundShape>(true, 4);
  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  b.children.clear();

  const Vector3 com = rb->centerOfMass;
  // Bullet takes a body's origin as its centre of mass, so children are placed relative to B. With
  // com (0, -0.5, 0), a collider at the object's origin lands at (0, 0.5, 0).
  const btTransform B = WithCom(ObjectPose(rb->transform()), com);
  const btTransform Binv = B.inverse();
  float friction = 0, restitution = 0;
  for (auto& ep : colliders) {
    if (!ep) continue;
    ColliderEntry& e = *ep;
    if (!e.wanted || !e.built || e.trigger || e.ownerKey != b.key) continue;
    if (e.desc.kind == Collider::ShapeDesc::Kind::Mesh) continue;  // warned when placed
    Collider* c = e.ref.get();
    if (!c) continue;
    b.compound->addChildShape(Binv * ColliderPose(e, *c), e.shape.get());
    // children[i] must name the collider of compound child i, because contacts and rays report
    // only the index.
    b.children.push_back(e.ref);
    e.partOfBody = true;
    friction += c->friction;
    restitution = std::max(restitution, c->bounciness);
  }
  const int n = static_cast<int>(b.children.size());
  // The placeholder keeps the compound from being empty. `children` stays empty, and ray queries
  // use that to skip the body.
  if (n == 0) b.compound->addChildShape(btTransform::getIdentity(), placeholder.get());

  const bool kin = rb->isKinematic;
  const float mass = std::max(rb->mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!kin) {
    if (n) b.compound->calculateLocalInertia(mass, inertia);
    else inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.01f);
  }
  bool created = false;
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(kin ? 0.0f : mass, nullptr, b.compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(info);
    created = true;
  } else {
    b.body->setCollisionShape(b.compound.get());
    b.body->setMassProps(kin ? 0.0f : mass, inertia);
    b.body->updateInertiaTensor();
  }
  // Bullet marks a body of mass 0 as static, so that flag is cleared before a kinematic body gets
  // its own.
  int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  // The Transform holds the body's pose (written back after every step), or the pose it was just moved to.
  b.body->setWorldTransform(B);
  // Bullet derives a kinematic body's velocity from the gap between these two poses, so they start
  // out equal and a rebuild produces no false speed.
  if (created || kin != b.kinematic || kin) b.body->setInterpolationWorldTransform(B);
  if (b.stillOnReturn) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.stillOnReturn = false;
  }
  if (kin) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // A body that was kinematic has to be forced out of this state, as activate() does not
    // override it.
    if (b.body->getActivationState() == DISABLE_DEACTIVATION) b.body->forceActivationState(ACTIVE_TAG);
    b.body->activate(true);
  }
  // Friction is the mean over the colliders, restitution the largest: 0.2 and 0.6 give a friction
  // of 0.4 but a restitution of 0.6.
  b.body->setFriction(n ? friction / static_cast<float>(n) : 0.5f);
  b.body->setRestitution(restitution);
  if (n) {
    btVector3 mn, mx;
    b.compound->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 ext = mx - mn;
    b.minExtent = std::max(0.05f, std::min({ext.x(), ext.y(), ext.z()}));
    // With a smallest side of 1, the swept test starts once a step moves the body by more than
    // 0.5, and it uses a sphere of radius 0.4.
    b.body->setCcdMotionThreshold(b.minExtent * 0.5f);
    b.body->setCcdSweptSphereRadius(b.minExtent * 0.4f);
  }
  b.tag = ObjectTag{};
  b.tag.kind = ObjectTag::Kind::Body;
  b.tag.rigidbody = b.ref;
  b.tag.body = &b;
  b.tag.ownerKey = b.key;
  b.tag.layer = rb->gameObject().layer();
  b.tag.movable = true;
  b.tag.dynamic = !kin;
  b.body->setUserPointer(&b.tag);
  // These four must be stored before ApplyBodySettings is called, or it would see a difference,
  // ask for another rebuild and return early.
  b.kinematic = kin;
  b.mass = mass;
  b.com = com;
  b.layer = rb->gameObject().layer();
  // Re-apply every setting (the rebuild may have replaced what they act on).
  b.drag = b.angularDrag = b.sleepThreshold = -1;
  b.constraints = -1;
  // Storing the opposite value makes the comparison fail, so gravity is applied in either case.
  b.useGravity = !rb->useGravity;
  ApplyBodySettings(b, *rb);
  // The body is added after its flags are set, because Bullet decides at this point whether it
  // receives world gravity.
  world->addRigidBody(b.body.get());
  b.inWorld = true;
  b.needsRebuild = false;
  rb->body_ = b.body.get();
  if (created) {
    // What the game asked of the body before it existed.
    auto& p = rb->pending_;
    if (!kin) {
      // Velocities are set first and impulses add to them: velocity 3 with impulse 4 on mass 2
      // gives 5. A sleep request comes last and clears the speed again.
      if (p.hasVelocity) b.body->setLinearVelocity(ToBt(p.velocity));
      if (p.hasAngularVelocity) b.body->setAngularVelocity(ToBt(p.angularVelocity));
      b.body->applyCentralForce(ToBt(p.force));
      b.body->applyTorque(ToBt(p.torque));
      b.body->applyCentralImpulse(ToBt(p.impulse));
      b.body->applyTorqueImpulse(ToBt(p.angularImpulse));
      if (p.sleep) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->forceActivationState(ISLAND_SLEEPING);
      }
    }
    // Requests made to a kinematic body are dropped here without being applied.
    p = Rigidbody::Pending{};
  }
  // Recording the current pose keeps SyncBodyPoses from taking this rebuild for a move made by the
  // game.
  b.written = true;
  b.writtenPos = rb->transform().position();
  b.writtenRot = rb->transform().rotation();
  for (auto& ep : colliders)
    if (ep && ep->ownerKey == b.key && ep->object) {
      // Triggers riding on this body keep their place relative to it.
      if (Collider* c = ep->ref.get()) ep->localInObject = ObjectPose(rb->transform()).inverse() * ColliderPose(*ep, *c);
    }
}

void PhysicsWorld::SyncWheels() {
  for (auto& wp : wheels) {
    WheelEntry& we = *wp;
    WheelCollider* w = we.ref.get();
    if (!w) {
      // The body lists its wheels by plain pointer, so the entry is taken off that list before it
      // is freed.
      if (BodyEntry* b = BodyOf(we.ownerKey)) b->wheels.erase(std::remove(b->wheels.begin(), b->wheels.end(), &we), b->wheels.end());
      known.erase(we.key);
      wp.reset();
      continue;
    }
    if (ownersDirty || !we.ownerResolved) {
      Rigidbody* o = w->attachedRigidbody();
      uint64_t k = o ? KeyOf(*o) : 0;
      if (!we.ownerResolved || k != we.ownerKey) {
        if (BodyEntry* b = BodyOf(we.ownerKey)) b->wheels.erase(std::remove(b->wheels.begin(), b->wheels.end(), &we), b->wheels.end());
        we.owner = Ref<Rigidbody>(o);
        we.ownerKey = k;
        if (BodyEntry* b = BodyOf(k)) b->wheels.push_back(&we);
        we.chain.Forget();
        we.posed = false;
      }
      we.ownerResolved = true;
    }
    Rigidbody* o = we.owner.get();
    // A wheel without a body, or a disabled one, keeps its last stored pose until it can be used
    // again.
    if (!o || !w->isActiveAndEnabled()) continue;
    ChainCache::Result r = we.chain.Check(&w->transform(), &o->transform());
    if (r == ChainCache::Result::Reparented && we.posed) {
      Rigidbody* now = w->attachedRigidbody();
      if ((now ? KeyOf(*now) : 0) != we.ownerKey) {
        we.ownerResolved = false;
        dirty = true;  // picked up at the next sync
        continue;
      }
    }
    if (r != ChainCache::Result::Same || !we.posed || !(we.center == w->center)) {
      // The wheel's pose is kept relative to the body's object, not its centre of mass, so it
      // needs recomputing only when something between the two moves or `center` changes.
      btTransform inv = ObjectPose(o->transform()).inverse();
      we.localPos = FromBt(inv * ToBt(w->transform().TransformPoint(w->center)));
      we.localRot = FromBt(inv.getRotation() * ToBt(w->transform().rotation()));
      we.center = w->center;
      we.posed = true;
    }
  }
  wheels.erase(std::remove(wheels.begin(), wheels.end(), nullptr), wheels.end());
}

void PhysicsWorld::SyncBodyPoses() {
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    if (!b.inWorld) continue;
    Rigidbody* rb = b.ref.get();
    if (!rb) continue;
    Transform& t = rb->transform();
    if (b.kinematic) {
      // A kinematic body follows its Transform at every sync, and Bullet works out its speed from
      // the change.
      b.body->setWorldTransform(WithCom(ObjectPose(t), b.com));
      continue;
    }
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    // An exact comparison is enough, because the remembered values are the Transform's own: any
    // difference means it was written since.
    if (!b.written || !(p == b.writtenPos) || !(q == b.writtenRot)) {
      // Someone moved the Transform: the body goes there and keeps its velocity.
      btTransform B = WithCom(btTransform(ToBt(q), ToBt(p)), b.com);
      b.body->setWorldTransform(B);
      b.body->setInterpolationWorldTransform(B);
      b.body->activate(true);
      world->updateSingleAabb(b.body.get());
      b.written = true;
      b.writtenPos = p;
      b.writtenRot = q;
    }
  }
  for (auto& ep : colliders) {
    if (!ep || !ep->object || !ep->inWorld || ep->ownerKey == 0) continue;
    BodyEntry* b = BodyOf(ep->ownerKey);
    if (!b || !b->body) continue;
    // Triggers on bodies are placed after the loop above, so they follow a body that was moved in
    // this same sync.
    ep->object->setWorldTransform(BodyToObject(*b) * ep->localInObject);
  }
}

}  // namespace engine

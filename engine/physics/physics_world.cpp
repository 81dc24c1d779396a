// Vaulter engine — the physics world: Bullet set-up, registration, removal, the fixed step and writing poses back.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/debug.h"
#include "engine/physics/box_mesh_algorithm.h"
#include "engine/physics/compound_mesh_algorithm.h"
#include "engine/physics/layer_matrix.h"

namespace engine {

namespace {

// The answer is the same whichever way round the pair comes, provided the layer matrix is
// symmetric. Triggers are exempt from the kinematic rule, so a kinematic body still sets off a
// static trigger.
bool PairWanted(const ObjectTag& a, const ObjectTag& b) {
  if (a.ownerKey != 0 && a.ownerKey == b.ownerKey) return false;  // a body never meets its own parts
  if (!a.movable && !b.movable) return false;                      // two static things never need a test
  bool at = a.kind == ObjectTag::Kind::Trigger, bt = b.kind == ObjectTag::Kind::Trigger;
  if (!at && !bt && !a.dynamic && !b.dynamic) return false;  // kinematic against static or kinematic: no contact
  // A body without colliders carries only the placeholder sphere, which must not touch anything.
  if (a.kind == ObjectTag::Kind::Body && a.body && a.body->children.empty()) return false;
  if (b.kind == ObjectTag::Kind::Body && b.body && b.body->children.empty()) return false;
  // Bit b.layer of a's row decides: for layers 8 and 9, row 8 is shifted right by 9 and its lowest
  // bit kept.
  return (LayerMatrix::Row(a.layer) >> b.layer) & 1u;
}

// Bullet asks this when a pair is about to enter the pair cache. A pair already cached is not
// dropped just because a tag or the layer matrix changes later.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    return PairWanted(*a, *b);
  }
};

}  // namespace

// ---- set-up -----------------------------------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld() {
  btDefaultCollisionConstructionInfo info;
  // The dispatcher takes collision algorithms from a pool of fixed-size elements, so an element
  // must hold the larger of the two custom ones.
  info.m_customCollisionAlgorithmMaxElementSize =
      static_cast<int>(std::max(sizeof(BoxMeshAlgorithm), sizeof(CompoundMeshAlgorithm)));
  config = std::make_unique<btDefaultCollisionConfiguration>(info);
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  BoxMeshAlgorithm::Register(*dispatcher);
  CompoundMeshAlgorithm::Register(*dispatcher);
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  filter = std::make_unique<PairFilter>();
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // Static things sleep; their bounds are refreshed only when they move (SyncCollider).
  world->setForceUpdateAllAabbs(false);
  placeholder = std::make_unique<btSphereShape>(0.1f);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& b : bodies) {
    // The component may outlive this world, so its pointer into it is cleared first.
    if (Rigidbody* rb = b->ref.get()) rb->body_ = nullptr;
    RemoveBodyObject(*b);
  }
  for (auto& c : colliders) RemoveColliderObject(*c);
  bodies.clear();
  colliders.clear();
  wheels.clear();
  // Destroyed by hand while the filter, solver, broadphase and dispatcher it points to still
  // exist; member order alone would free the filter before it.
  world.reset();
}

void PhysicsWorld::Add(Collider& c) {
  // Raised before the duplicate test, so a repeated call for a known component adds no second
  // entry but still asks for a sync.
  dirty = true;
  uint64_t key = KeyOf(c);
  if (!known.insert(key).second) return;
  auto e = std::make_unique<ColliderEntry>();
  e->ref = Ref<Collider>(&c);
  e->key = key;
  colliders.push_back(std::move(e));
}

void PhysicsWorld::Add(Rigidbody& rb) {
  dirty = true;
  uint64_t key = KeyOf(rb);
  if (!known.insert(key).second) return;
  auto b = std::make_unique<BodyEntry>();
  b->ref = Ref<Rigidbody>(&rb);
  b->key = key;
  // The raw pointer survives growth of `bodies`, because the vector moves the unique_ptrs and not
  // the entries.
  bodyByKey[key] = b.get();
  bodies.push_back(std::move(b));
  ownersDirty = true;
}

void PhysicsWorld::Add(WheelCollider& w) {
  dirty = true;
  uint64_t key = KeyOf(w);
  if (!known.insert(key).second) return;
  auto e = std::make_unique<WheelEntry>();
  e->ref = Ref<WheelCollider>(&w);
  e->key = key;
  wheels.push_back(std::move(e));
}

BodyEntry* PhysicsWorld::FindBody(const Rigidbody& rb) { return BodyOf(KeyOf(rb)); }

btTransform PhysicsWorld::ObjectPose(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// Bullet places a body by its centre of mass, so the rotated offset is taken off again. With com
// (0, -0.5, 0) and an unrotated body at (0, 1, 0), the object's origin is (0, 1.5, 0).
btTransform PhysicsWorld::BodyToObject(const BodyEntry& b) const {
  const btTransform& B = b.body->getWorldTransform();
  btTransform o = B;
  o.setOrigin(B.getOrigin() - B.getBasis() * ToBt(b.com));
  return o;
}

btTransform PhysicsWorld::ColliderPose(const ColliderEntry& e, const Collider& c) const {
  const Transform& t = c.transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(e.desc.center)));
}

// An object whose destruction has been requested counts as gone already, even while its Ref still
// resolves.
bool PhysicsWorld::ColliderLive(const Ref<Collider>& c) {
  Collider* cc = c.get();
  return cc && cc->isActiveAndEnabled() && !cc->gameObject().destroyRequested();
}

Ref<Collider> PhysicsWorld::ResolveCollider(const ObjectTag* tag, int childIndex) const {
  if (!tag) return {};
  if (tag->kind != ObjectTag::Kind::Body) return tag->collider;
  if (!tag->body) return {};
  const auto& ch = tag->body->children;
  if (childIndex >= 0 && childIndex < static_cast<int>(ch.size())) return ch[static_cast<size_t>(childIndex)];
  // Without a usable child index a lone child is still unambiguous; with several, the result is
  // empty rather than a guess.
  if (ch.size() == 1) return ch[0];
  return {};
}

// ---- removing -------------------------------------------------------------------------------------------------
void PhysicsWorld::RemoveColliderObject(ColliderEntry& e) {
  // The world keeps a raw pointer to the object, so it must leave the world before it is freed.
  if (e.object && e.inWorld) world->removeCollisionObject(e.object.get());
  e.inWorld = false;
  e.object.reset();
}

// Unlike RemoveColliderObject, this keeps the Bullet body, so the entry can put it back later.
void PhysicsWorld::RemoveBodyObject(BodyEntry& b) {
  if (b.body && b.inWorld) world->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::DetachChild(ColliderEntry& e) {
  if (!e.partOfBody) return;
  e.partOfBody = false;
  // The compound still points at this collider's shape: empty it before the shape may go.
  if (BodyEntry* b = BodyOf(e.ownerKey)) {
    RemoveBodyObject(*b);
    if (b->compound)
      while (b->compound->getNumChildShapes() > 0) b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
    b->children.clear();
    b->needsRebuild = true;
    // The siblings lost their places in the emptied compound too, so none may still claim to be
    // part of it.
    for (auto& other : colliders)
      if (other && other.get() != &e && other->ownerKey == e.ownerKey) other->partOfBody = false;
  }
}

// ---- the step -------------------------------------------------------------------------------------------------
void PhysicsWorld::Step(float dt) {
  Sync();
  // Set only after Sync and held through Dispatch, so a query made from a callback cannot sync the
  // world in the middle of a step.
  locked = true;
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    if (!b.inWorld) continue;
    b.preLinear = b.body->getLinearVelocity();
    b.preAngular = b.body->getAngularVelocity();
    b.preCom = b.body->getCenterOfMassPosition();
  }
  StepWheels(dt);
  // Zero substeps makes Bullet advance exactly once by dt, with no time accumulator or
  // interpolated poses.
  world->stepSimulation(dt, 0, dt);
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    if (!b.inWorld || b.kinematic) continue;
    Rigidbody* rb = b.ref.get();
    if (!rb) continue;
    btVector3 w = b.body->getAngularVelocity();
    // A negative limit counts as zero, which stops the spin. Past the test below the length is
    // above zero, so the division holds: a spin of 14 with a limit of 7 is scaled by 0.5. This
    // step's rotation is already done; the limit shapes the speed carried onwards.
    float maxW = std::max(0.0f, rb->maxAngularVelocity);
    if (w.length2() > maxW * maxW) b.body->setAngularVelocity(w * (maxW / w.length()));
  }
  // Poses are written before events go out, so callbacks read Transforms that match this step.
  WriteBack();
  GatherContacts();
  ++steps;
  Dispatch();
  locked = false;
}

void PhysicsWorld::WriteBack() {
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    if (!b.inWorld || b.kinematic) continue;
    // A sleeping body has not moved since its last write, but one never written still needs its
    // first pose recorded.
    if (b.body->getActivationState() == ISLAND_SLEEPING && b.written) continue;
    Rigidbody* rb = b.ref.get();
    if (!rb) continue;
    btTransform o = BodyToObject(b);
    Transform& t = rb->transform();
    t.position(FromBt(o.getOrigin()));
    t.rotation(FromBt(o.getRotation()));
    // Read back what the Transform holds: any other value later means the game moved it.
    b.writtenPos = t.position();
    b.writtenRot = t.rotation();
    b.written = true;
  }
}

}  // namespace engine

// Vaulter engine — contacts and triggers: pairs gathered after each step, enter/stay/exit delivered to scripts.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/debug.h"
#include "engine/physics/layer_matrix.h"

namespace engine {

namespace {

// Solid pairs alone get this allowance. At a distance of 0.005 two solid colliders count as
// touching, while a trigger pair must reach 0 or less.
constexpr float kContactSlop = 0.01f;           // a collision counts from 1 cm apart

}  // namespace

// ---- contacts -------------------------------------------------------------------------------------------------
void PhysicsWorld::GatherContacts() {
  triggerPairs.clear();
  collisionPairs.clear();
  // A point on a body moves with the linear velocity plus the spin crossed with its arm from the
  // centre of mass. Statics and triggers count as still.
  auto velocityAt = [](const ObjectTag* t, const btVector3& p) -> btVector3 {
    if (!t || t->kind != ObjectTag::Kind::Body || !t->body) return {0, 0, 0};
    const BodyEntry& b = *t->body;
    return b.preLinear + b.preAngular.cross(p - b.preCom);
  };
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    const ObjectTag* ta = TagOf(m->getBody0());
    const ObjectTag* tb = TagOf(m->getBody1());
    if (!ta || !tb) continue;
    const bool trig = ta->kind == ObjectTag::Kind::Trigger || tb->kind == ObjectTag::Kind::Trigger;
    // The deepest point alone speaks for a manifold, so each manifold yields at most one pair. On
    // a compound body that point's index also picks the child collider.
    int best = -1;
    float bestDist = 1e30f;
    for (int j = 0; j < np; ++j) {
      float dist = m->getContactPoint(j).getDistance();
      if (dist < bestDist) {
        bestDist = dist;
        best = j;
      }
    }
    if (best < 0 || bestDist > (trig ? 0.0f : kContactSlop)) continue;
    const btManifoldPoint& pt = m->getContactPoint(best);
    Ref<Collider> ca = ResolveCollider(ta, pt.m_index0);
    Ref<Collider> cb = ResolveCollider(tb, pt.m_index1);
    if (!ca || !cb) continue;
    uint64_t ka = KeyOf(*ca.get()), kb = KeyOf(*cb.get());
    if (ka == kb) continue;
    Pair p;
    // The smaller key goes first, so a pair has the same key whichever way round Bullet lists it:
    // 7 and 3 give {3, 7}. p.a and p.b keep Bullet's order, because the normal and velocity signs
    // depend on it.
    p.key = ka < kb ? PairKey{ka, kb} : PairKey{kb, ka};
    p.a = ca;
    p.b = cb;
    p.bodyA = ta->rigidbody;
    p.bodyB = tb->rigidbody;
    if (trig) {
      if (!HasPair(triggerPairs, p.key)) triggerPairs.push_back(p);
      continue;
    }
    if (HasPair(collisionPairs, p.key)) continue;
    // Bullet's normal points from body 1 towards body 0: seen from a, away from b.
    btVector3 pa = pt.getPositionWorldOnA();
    p.point = FromBt(pa);
    p.normal = FromBt(pt.m_normalWorldOnB);
    p.separation = pt.getDistance();
    p.relativeVelocity = FromBt(velocityAt(tb, pa) - velocityAt(ta, pa));
    collisionPairs.push_back(p);
  }
}

// Compares this step's pairs with the last step's by key. A trigger pair present for two steps and
// then gone gives Enter, Stay, Exit; a collision pair is reported once, when it first appears.
void PhysicsWorld::Dispatch() {
  events.clear();
  for (const Pair& p : triggerPairs)
    events.push_back({HasPair(prevTriggerPairs, p.key) ? Event::Type::TriggerStay : Event::Type::TriggerEnter, p});
  for (const Pair& p : prevTriggerPairs)
    if (!HasPair(triggerPairs, p.key)) events.push_back({Event::Type::TriggerExit, p});
  for (const Pair& p : collisionPairs)
    if (!HasPair(prevCollisionPairs, p.key)) events.push_back({Event::Type::CollisionEnter, p});
  // The swap must follow the comparisons above. The older lists it leaves behind are emptied by
  // the next GatherContacts.
  std::swap(prevTriggerPairs, triggerPairs);
  std::swap(prevCollisionPairs, collisionPairs);
  // Scripts run inside this loop, so nothing they reach may add to or clear `events`.
  for (const Event& e : events) DeliverPair(e.type, e.pair);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c, const Ref<Rigidbody>& known) {
  // The body this step's sync found, unless an earlier callback of this step moved the collider out from under it:
  // looking it up afresh for every trigger message of every car would cost more than the messages.
  if (Rigidbody* rb = known.get()) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      if (t == &rb->transform()) return rb;
    return c.attachedRigidbody();
  }
  return nullptr;
}

// Each side hears about the other, on the collider's own object first and then on its body's
// object if that is a different one.
void PhysicsWorld::DeliverPair(Event::Type type, const Pair& p) {
  if (!ColliderLive(p.a) || !ColliderLive(p.b)) return;
  auto deliverTo = [this, type](Collider& self, const Ref<Rigidbody>& body, Collider& other, const Collision* collision) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = BodyOf(self, body); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    Ref<Collider> otherRef(&other);
    for (GameObject* g : targets) {
      if (!g) continue;
      // The components are copied as references because a callback may add or destroy components
      // of the object being walked.
      receivers.clear();
      for (auto& c : g->components()) receivers.emplace_back(c.get());
      for (auto& r : receivers) {
        Component* c = r.get();
        if (!c) continue;
        Collider* o = otherRef.get();
        if (!o) return;
        switch (type) {
          case Event::Type::TriggerEnter: c->OnTriggerEnter(*o); break;
          case Event::Type::TriggerStay: c->OnTriggerStay(*o); break;
          case Event::Type::TriggerExit: c->OnTriggerExit(*o); break;
          case Event::Type::CollisionEnter: c->OnCollisionEnter(*collision); break;
        }
      }
    }
  };
  Collision ca, cb;
  if (type == Event::Type::CollisionEnter) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    ca.collider = p.b;
    ca.rigidbody = Ref<Rigidbody>(b->attachedRigidbody());
    ca.relativeVelocity = p.relativeVelocity;
    ca.contacts.push_back({p.point, p.normal, p.separation, p.a, p.b});
    cb.collider = p.a;
    cb.rigidbody = Ref<Rigidbody>(a->attachedRigidbody());
    // Each side sees the other's motion relative to itself: if a drives at 5 into a resting b, a
    // is told -5 and b is told +5.
    cb.relativeVelocity = -p.relativeVelocity;
    cb.contacts.push_back({p.point, -p.normal, p.separation, p.b, p.a});
  }
  if (Collider* a = p.a.get(); a)
    if (Collider* b = p.b.get(); b) deliverTo(*a, p.bodyA, *b, &ca);
  // Callbacks on a may have destroyed either collider, so both are looked up again.
  if (Collider* b = p.b.get(); b && !b->gameObject().destroyRequested())
    if (Collider* a = p.a.get(); a) deliverTo(*b, p.bodyB, *a, &cb);
}

}  // namespace engine

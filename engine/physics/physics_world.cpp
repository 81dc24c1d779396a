#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/debug.h"
#include "engine/physics/layer_matrix.h"

namespace engine {

namespace {

constexpr float kContactSlop = 0.01f;           // a collision counts from 1 cm apart
constexpr float kRollingResistance = 0.015f;    // of the load, as a torque at the tyre
constexpr float kStaticGripSpeed = 1.0f;        // below this contact speed the tyre holds like static friction
constexpr float kMinSlipSpeed = 1.0f;           // slips are measured against at least this speed

const ObjectTag* TagOf(const btCollisionObject* o) {
  return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

bool PairWanted(const ObjectTag& a, const ObjectTag& b) {
  if (a.ownerKey != 0 && a.ownerKey == b.ownerKey) return false;  // a body never meets its own parts
  if (!a.movable && !b.movable) return false;                      // two static things never need a test
  bool at = a.kind == ObjectTag::Kind::Trigger, bt = b.kind == ObjectTag::Kind::Trigger;
  if (!at && !bt && !a.dynamic && !b.dynamic) return false;  // kinematic against static or kinematic: no contact
  if (a.kind == ObjectTag::Kind::Body && a.body && a.body->children.empty()) return false;
  if (b.kind == ObjectTag::Kind::Body && b.body && b.body->children.empty()) return false;
  return (LayerMatrix::Row(a.layer) >> b.layer) & 1u;
}

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    return PairWanted(*a, *b);
  }
};

/// The body's frame (its centre of mass) from its object's frame.
btTransform WithCom(const btTransform& object, Vector3 com) {
  btTransform t = object;
  t.setOrigin(object * ToBt(com));
  return t;
}

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

/// Grip against slip normalised to the curve's extremum (1 at the extremum).
float CurveValue(const WheelFrictionCurve& c, float s) {
  float e = std::max(c.extremumSlip, 1e-4f);
  float sa = std::max(c.asymptoteSlip, e * 1.0001f) / e;
  float v;
  if (s <= 1.0f) v = c.extremumValue * s;
  else if (s < sa) v = c.extremumValue + (c.asymptoteValue - c.extremumValue) * (s - 1.0f) / (sa - 1.0f);
  else v = c.asymptoteValue;
  return std::max(0.0f, v * c.stiffness);
}

/// Keeps `f` only as far as `limit` (with the same sign) allows: a slip force never overshoots what it corrects.
float CapTowards(float f, float limit) {
  if (Sign(f) != Sign(limit)) return 0.0f;
  return Sign(f) * std::min(std::fabs(f), std::fabs(limit));
}

bool LayerIn(int mask, int layer) { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u); }

/// The filters every ray shares: who may be hit at all (per object) and per compound child.
struct RayFilterLogic {
  const PhysicsWorld* w;
  PhysicsWorld::RayFilter f;
  bool Object(const ObjectTag* t) const {
    if (!t) return false;
    if (f.ignoreOwner != 0 && t->ownerKey == f.ignoreOwner) return false;
    if (t->kind == ObjectTag::Kind::Trigger && !f.hitTriggers) return false;
    if (t->kind == ObjectTag::Kind::Body) return t->body && !t->body->children.empty();
    return LayerIn(f.layerMask, t->layer) && PhysicsWorld::ColliderLive(t->collider);
  }
  bool Child(const ObjectTag* t, const Ref<Collider>& c) const {
    if (t->kind != ObjectTag::Kind::Body) return true;
    Collider* cc = c.get();
    return cc && PhysicsWorld::ColliderLive(c) && LayerIn(f.layerMask, cc->gameObject().layer());
  }
};

// ---- exact ray tests ------------------------------------------------------------------------------------------
// Bullet's generic convex ray cast loses the ground under a wheel now and then on large boxes, so the shapes the
// game builds from are tested exactly here; triangle meshes (and anything else) go through Bullet's own ray test,
// which is exact for triangles. Every test reports the fraction along from→to, the world normal and the compound
// child index (-1 outside compounds). A ray that starts inside a shape does not hit it.

/// Slab test of the segment o + t·d, t in [0, 1], against the box |x| ≤ h.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& n) {
  float t0 = 0.0f, t1 = 1.0f;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float a = (-h[i] - o[i]) * inv, b = (h[i] - o[i]) * inv;
    float s = -1.0f;  // the face the ray enters through
    if (a > b) {
      std::swap(a, b);
      s = 1.0f;
    }
    if (a > t0) {
      t0 = a;
      axis = i;
      sign = s;
    }
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  if (axis < 0) return false;  // starts inside
  t = t0;
  n = btVector3(0, 0, 0);
  n[axis] = sign;
  return true;
}

/// The segment o + t·d against the sphere |x - c| ≤ r (first entry only).
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t, btVector3& n) {
  btVector3 m = o - c;
  float a = d.dot(d), b = m.dot(d), cc = m.dot(m) - r * r;
  if (cc <= 0 || a < 1e-20f) return false;  // inside, or no ray
  float disc = b * b - a * cc;
  if (disc < 0) return false;
  float x = (-b - std::sqrt(disc)) / a;
  if (x < 0 || x > 1) return false;
  t = x;
  n = (m + d * x) / r;
  return true;
}

/// The segment against a capsule along `axis` (half length of its straight part `half`, radius `r`).
bool RayCapsule(const btVector3& o, const btVector3& d, int axis, float half, float r, float& t, btVector3& n) {
  bool any = false;
  float best = 2.0f;
  btVector3 bestN;
  // The straight part: an infinite cylinder, clipped to |x[axis]| ≤ half.
  int u = (axis + 1) % 3, v = (axis + 2) % 3;
  float a = d[u] * d[u] + d[v] * d[v];
  float b = o[u] * d[u] + o[v] * d[v];
  float c = o[u] * o[u] + o[v] * o[v] - r * r;
  if (a > 1e-20f && c > 0) {
    float disc = b * b - a * c;
    if (disc >= 0) {
      float x = (-b - std::sqrt(disc)) / a;
      float along = o[axis] + d[axis] * x;
      if (x >= 0 && x <= 1 && std::fabs(along) <= half) {
        any = true;
        best = x;
        btVector3 p = o + d * x;
        p[axis] = 0;
        bestN = p / r;
      }
    }
  }
  for (float end : {-half, half}) {
    btVector3 cEnd(0, 0, 0);
    cEnd[axis] = end;
    float x;
    btVector3 nn;
    if (RaySphere(o, d, cEnd, r, x, nn) && x < best) {
      // Only the outer half of each end sphere belongs to the capsule.
      float along = o[axis] + d[axis] * x;
      if ((end > 0 && along >= half - 1e-5f) || (end < 0 && along <= -half + 1e-5f)) {
        any = true;
        best = x;
        bestN = nn;
      }
    }
  }
  if (!any) return false;
  t = best;
  n = bestN;
  return true;
}

/// Möller–Trumbore, both faces: the segment o + t·d against the triangle a, a + e1, a + e2. The normal faces the ray.
bool RayTriangle(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& e1, const btVector3& e2,
                 float& t, btVector3& n) {
  btVector3 p = d.cross(e2);
  float det = e1.dot(p);
  if (std::fabs(det) < 1e-12f) return false;
  float inv = 1.0f / det;
  btVector3 s = o - a;
  float u = s.dot(p) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  btVector3 q = s.cross(e1);
  float w = d.dot(q) * inv;
  if (w < 0.0f || u + w > 1.0f) return false;
  float x = e2.dot(q) * inv;
  if (x < 0.0f || x > 1.0f) return false;
  t = x;
  n = e1.cross(e2);
  if (n.dot(d) > 0) n = -n;
  return true;
}

/// Calls visit(fraction, worldNormal, childIndex) for every hit of from→to on `shape` placed at `xf`.
template <class Visit>
void RayShape(const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& xf, int child,
              const btVector3& from, const btVector3& to, Visit&& visit) {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
    case SPHERE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE: {
      btTransform inv = xf.inverse();
      btVector3 o = inv * from;
      btVector3 d = inv * to - o;
      float t;
      btVector3 n;
      bool hit = false;
      if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
      } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        hit = RaySphere(o, d, btVector3(0, 0, 0), static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
      } else {
        auto* cap = static_cast<const btCapsuleShape*>(shape);
        hit = RayCapsule(o, d, cap->getUpAxis(), cap->getHalfHeight(), cap->getRadius(), t, n);
      }
      if (hit) visit(t, xf.getBasis() * n, child);
      return;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      auto* comp = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < comp->getNumChildShapes(); ++i)
        RayShape(obj, comp->getChildShape(i), xf * comp->getChildTransform(i), i, from, to, visit);
      return;
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
      // Triangle meshes: the triangles near the ray (from the grid for short rays, else the mesh's own tree), each
      // tested exactly here.
      using V = std::remove_reference_t<Visit>;
      const ObjectTag* tag = TagOf(obj);
      if (const MeshGrid* g = tag ? tag->grid : nullptr) {
        btTransform inv = xf.inverse();
        btVector3 o = inv * from, e = inv * to;
        int x0 = static_cast<int>(std::floor((std::min(o.x(), e.x()) - g->minX) / g->cell));
        int x1 = static_cast<int>(std::floor((std::max(o.x(), e.x()) - g->minX) / g->cell));
        int z0 = static_cast<int>(std::floor((std::min(o.z(), e.z()) - g->minZ) / g->cell));
        int z1 = static_cast<int>(std::floor((std::max(o.z(), e.z()) - g->minZ) / g->cell));
        if ((x1 - x0 + 1) * (z1 - z0 + 1) <= 4) {
          x0 = std::max(x0, 0);
          z0 = std::max(z0, 0);
          x1 = std::min(x1, g->nx - 1);
          z1 = std::min(z1, g->nz - 1);
          const uint32_t q = ++g->query;
          const btVector3 d = e - o;
          for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
              const int cellIndex = z * g->nx + x;
              for (int i = g->start[static_cast<size_t>(cellIndex)]; i < g->start[static_cast<size_t>(cellIndex + 1)]; ++i) {
                const int t = g->cells[static_cast<size_t>(i)];
                if (g->seen[static_cast<size_t>(t)] == q) continue;
                g->seen[static_cast<size_t>(t)] = q;
                const btVector3& a = g->vertices[static_cast<size_t>(g->indices[static_cast<size_t>(t * 3)])];
                const btVector3 e1 = g->vertices[static_cast<size_t>(g->indices[static_cast<size_t>(t * 3 + 1)])] - a;
                const btVector3 e2 = g->vertices[static_cast<size_t>(g->indices[static_cast<size_t>(t * 3 + 2)])] - a;
                float frac;
                btVector3 n;
                if (RayTriangle(o, d, a, e1, e2, frac, n)) visit(frac, xf.getBasis() * n, child);
              }
            }
          return;
        }
      }
      struct Triangles : btTriangleCallback {
        btVector3 o, d;
        const btMatrix3x3* basis;
        V* v;
        int child;
        void processTriangle(btVector3* t, int, int) override {
          float frac;
          btVector3 n;
          if (RayTriangle(o, d, t[0], t[1] - t[0], t[2] - t[0], frac, n)) (*v)(frac, *basis * n, child);
        }
      } cb;
      btTransform inv = xf.inverse();
      cb.o = inv * from;
      cb.d = inv * to - cb.o;
      cb.basis = &xf.getBasis();
      cb.v = &visit;
      cb.child = child;
      const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(shape))
          ->performRaycast(&cb, cb.o, inv * to);
      return;
    }
    default: {
      // Anything else: Bullet's own test.
      using V = std::remove_reference_t<Visit>;
      struct Collect : btCollisionWorld::RayResultCallback {
        V* v;
        int child;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
          btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
          (*v)(r.m_hitFraction, n, child);
          return m_closestHitFraction;
        }
      } cb;
      cb.v = &visit;
      cb.child = child;
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(obj),
                                      shape, xf, cb);
      return;
    }
  }
}

/// The broadphase walk: every object whose bounds the ray crosses goes to `handler.Object`.
template <class Handler>
struct BroadRay : btBroadphaseRayCallback {
  Handler& handler;
  BroadRay(Handler& h, const btVector3& from, const btVector3& to) : handler(h) {
    btVector3 dir = to - from;
    float len = dir.length();
    dir /= len;
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = len;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    handler.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

struct ClosestRay {
  RayFilterLogic logic;
  btVector3 from, to;
  PhysicsWorld::RayResult best;
  bool hit = false;
  void Object(const btCollisionObject* o) {
    const ObjectTag* t = TagOf(o);
    if (!logic.Object(t)) return;
    RayShape(o, o->getCollisionShape(), o->getWorldTransform(), -1, from, to,
             [&](float frac, const btVector3& n, int child) {
               if (frac >= best.fraction && hit) return;
               Ref<Collider> c = logic.w->ResolveCollider(t, child);
               if (!logic.Child(t, c)) return;
               best.fraction = frac;
               best.normal = n;
               best.collider = c;
               best.tag = t;
               hit = true;
             });
  }
};

struct EveryRay {
  RayFilterLogic logic;
  btVector3 from, to;
  std::vector<PhysicsWorld::RayResult> hits;
  void Object(const btCollisionObject* o) {
    const ObjectTag* t = TagOf(o);
    if (!logic.Object(t)) return;
    RayShape(o, o->getCollisionShape(), o->getWorldTransform(), -1, from, to,
             [&](float frac, const btVector3& n, int child) {
               Ref<Collider> c = logic.w->ResolveCollider(t, child);
               if (!logic.Child(t, c)) return;
               PhysicsWorld::RayResult h;
               h.fraction = frac;
               h.normal = n;
               h.collider = c;
               h.tag = t;
               hits.push_back(h);
             });
  }
};

Vector3 AbsScale(const Transform& t) {
  Vector3 s = t.lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace

// ---- MeshGrid ---------------------------------------------------------------------------------------------------
void MeshGrid::Build(const std::vector<btScalar>& xyz, const std::vector<int>& tris, const btVector3& scale) {
  vertices.resize(xyz.size() / 3);
  for (size_t i = 0; i < vertices.size(); ++i)
    vertices[i] = btVector3(xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2]) * scale;
  indices = tris;
  const int n = static_cast<int>(indices.size() / 3);
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (const btVector3& v : vertices) {
    lo.setMin(v);
    hi.setMax(v);
  }
  float ex = std::max(hi.x() - lo.x(), 1e-3f), ez = std::max(hi.z() - lo.z(), 1e-3f);
  // About a couple of triangles per cell, never finer than a metre nor coarser than 16.
  cell = std::clamp(std::sqrt(ex * ez / static_cast<float>(std::max(n, 1))) * 1.5f, 1.0f, 16.0f);
  minX = lo.x();
  minZ = lo.z();
  nx = std::min(512, static_cast<int>(ex / cell) + 1);
  nz = std::min(512, static_cast<int>(ez / cell) + 1);
  cell = std::max(ex / static_cast<float>(nx), ez / static_cast<float>(nz)) * 1.0001f;
  std::vector<std::vector<int>> bins(static_cast<size_t>(nx * nz));
  for (int t = 0; t < n; ++t) {
    const btVector3& a = vertices[static_cast<size_t>(indices[t * 3])];
    const btVector3& b = vertices[static_cast<size_t>(indices[t * 3 + 1])];
    const btVector3& c = vertices[static_cast<size_t>(indices[t * 3 + 2])];
    int x0 = std::clamp(static_cast<int>((std::min({a.x(), b.x(), c.x()}) - minX) / cell), 0, nx - 1);
    int x1 = std::clamp(static_cast<int>((std::max({a.x(), b.x(), c.x()}) - minX) / cell), 0, nx - 1);
    int z0 = std::clamp(static_cast<int>((std::min({a.z(), b.z(), c.z()}) - minZ) / cell), 0, nz - 1);
    int z1 = std::clamp(static_cast<int>((std::max({a.z(), b.z(), c.z()}) - minZ) / cell), 0, nz - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) bins[static_cast<size_t>(z * nx + x)].push_back(t);
  }
  start.assign(static_cast<size_t>(nx * nz + 1), 0);
  cells.clear();
  for (size_t i = 0; i < bins.size(); ++i) {
    start[i] = static_cast<int>(cells.size());
    cells.insert(cells.end(), bins[i].begin(), bins[i].end());
  }
  start.back() = static_cast<int>(cells.size());
  seen.assign(static_cast<size_t>(n), 0);
  query = 0;
}

// ---- ChainCache -----------------------------------------------------------------------------------------------
ChainCache::Result ChainCache::Check(const Transform* t, const Transform* stopAt) {
  Result result = Result::Same;
  size_t i = 0;
  for (const Transform* x = t; x && x != stopAt; x = x->parent(), ++i) {
    Vector3 p = x->localPosition();
    Quaternion r = x->localRotation();
    Vector3 s = x->localScale();
    if (i >= links.size()) {
      links.push_back({x, p, r, s});
      result = Result::Reparented;
      continue;
    }
    Link& l = links[i];
    if (l.t != x) {
      l = {x, p, r, s};
      result = Result::Reparented;
    } else if (!(l.p == p) || !(l.r == r) || !(l.s == s)) {
      l = {x, p, r, s};
      if (result == Result::Same) result = Result::Moved;
    }
  }
  if (i != links.size()) {
    links.resize(i);
    result = Result::Reparented;
  }
  return result;
}

// ---- set-up -----------------------------------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld() {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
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
    if (Rigidbody* rb = b->ref.get()) rb->body_ = nullptr;
    RemoveBodyObject(*b);
  }
  for (auto& c : colliders) RemoveColliderObject(*c);
  bodies.clear();
  colliders.clear();
  wheels.clear();
  world.reset();
}

void PhysicsWorld::Add(Collider& c) {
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
  if (ch.size() == 1) return ch[0];
  return {};
}

// ---- removing -------------------------------------------------------------------------------------------------
void PhysicsWorld::RemoveColliderObject(ColliderEntry& e) {
  if (e.object && e.inWorld) world->removeCollisionObject(e.object.get());
  e.inWorld = false;
  e.object.reset();
}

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
    for (auto& other : colliders)
      if (other && other.get() != &e && other->ownerKey == e.ownerKey) other->partOfBody = false;
  }
}

// ---- sync -----------------------------------------------------------------------------------------------------
void PhysicsWorld::Sync() {
  if (locked) return;
  if (!gravitySet || !(appliedGravity == Physics::gravity)) {
    world->setGravity(ToBt(Physics::gravity));
    appliedGravity = Physics::gravity;
    gravitySet = true;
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
      RemoveBodyObject(*b);
      for (auto& c : colliders)
        if (c && c->ownerKey == b->key) {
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
    if (want) ApplyBodySettings(*b, *rb);
  }
  bodies.erase(std::remove(bodies.begin(), bodies.end(), nullptr), bodies.end());
}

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
    auto conv = [dt](float c) { return 1.0f - std::pow(1.0f / (1.0f + std::max(0.0f, c) * dt), 1.0f / dt); };
    b.body->setDamping(conv(rb.drag), conv(rb.angularDrag));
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
      b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
      b.body->setGravity(btVector3(0, 0, 0));
    }
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    int c = rb.constraints;
    namespace RC = RigidbodyConstraints;
    b.body->setLinearFactor(btVector3((c & RC::FreezePositionX) ? 0 : 1, (c & RC::FreezePositionY) ? 0 : 1,
                                      (c & RC::FreezePositionZ) ? 0 : 1));
    b.body->setAngularFactor(btVector3((c & RC::FreezeRotationX) ? 0 : 1, (c & RC::FreezeRotationY) ? 0 : 1,
                                       (c & RC::FreezeRotationZ) ? 0 : 1));
  }
  if (rb.sleepThreshold != b.sleepThreshold) {
    b.sleepThreshold = rb.sleepThreshold;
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

void PhysicsWorld::SyncCollider(ColliderEntry& e, Collider& c) {
  bool want = c.isActiveAndEnabled() && !c.gameObject().destroyRequested();
  for (int pass = 0; pass < 2; ++pass) {
    if (ownersDirty || !e.ownerResolved) {
      Rigidbody* o = c.attachedRigidbody();
      uint64_t ok = o ? KeyOf(*o) : 0;
      if (!e.ownerResolved || ok != e.ownerKey) {
        DetachChild(e);
        RemoveColliderObject(e);
        e.owner = Ref<Rigidbody>(o);
        e.ownerKey = ok;
        e.chain.links.clear();
        e.roleDirty = true;
      }
      e.ownerResolved = true;
    }
    if (!want) break;
    Rigidbody* owner = e.owner.get();
    ChainCache::Result chain = e.chain.Check(&c.transform(), owner ? &owner->transform() : nullptr);
    if (chain == ChainCache::Result::Reparented && pass == 0) {
      // Moved under another body (or out of one): find the owner again, then look at the chain again.
      Rigidbody* o = c.attachedRigidbody();
      if ((o ? KeyOf(*o) : 0) != e.ownerKey) {
        e.ownerResolved = false;
        continue;
      }
    }
    bool moved = chain != ChainCache::Result::Same;
    Collider::ShapeDesc desc = c.shapeDesc();
    Vector3 scale = AbsScale(c.transform());  // the body's own scale counts too, and is outside the chain
    bool trig = c.isTrigger;
    int layer = c.gameObject().layer();
    bool shapeChanged = !e.built || !(desc == e.desc) || !(scale == e.scale);
    bool roleChanged = e.roleDirty || trig != e.trigger || layer != e.layer || !e.wanted;
    if (shapeChanged || roleChanged) {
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
        e.object->setWorldTransform(ColliderPose(e, c));
        world->updateSingleAabb(e.object.get());
      } else if (e.object && owner) {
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

bool PhysicsWorld::BuildShape(ColliderEntry& e, Collider& c) {
  e.shape.reset();
  e.meshInterface.reset();
  e.meshGrid.reset();
  const Collider::ShapeDesc& s = e.desc;
  Vector3 k = e.scale;
  auto maxOf = [](float a, float b) { return std::max(a, b); };
  switch (s.kind) {
    case Collider::ShapeDesc::Kind::Box: {
      Vector3 h = Vector3::Scale(s.size, k) * 0.5f;
      h = {std::max(std::fabs(h.x), 1e-3f), std::max(std::fabs(h.y), 1e-3f), std::max(std::fabs(h.z), 1e-3f)};
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // Bullet keeps the margin inside the box; thin boxes need a thinner margin to keep their size.
      float m = std::min({0.04f, h.x * 0.5f, h.y * 0.5f, h.z * 0.5f});
      box->setMargin(m);
      e.shape = std::move(box);
      break;
    }
    case Collider::ShapeDesc::Kind::Sphere:
      e.shape = std::make_unique<btSphereShape>(std::max(1e-3f, std::fabs(s.radius) * maxOf(k.x, maxOf(k.y, k.z))));
      break;
    case Collider::ShapeDesc::Kind::Capsule: {
      int d = std::clamp(s.direction, 0, 2);
      float along = d == 0 ? k.x : (d == 1 ? k.y : k.z);
      float across = d == 0 ? maxOf(k.y, k.z) : (d == 1 ? maxOf(k.x, k.z) : maxOf(k.x, k.y));
      float r = std::max(1e-3f, std::fabs(s.radius) * across);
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
      for (size_t i = 0; i < t.size(); ++i)
        if (t[i] < 0 || static_cast<size_t>(t[i]) >= v.size()) {
          Debug::LogError("MeshCollider on '" + c.transform().path() + "': triangles[" + std::to_string(i) +
                          "] = " + std::to_string(t[i]) + " is outside the " + std::to_string(v.size()) +
                          " vertices; the mesh is left out");
          return false;
        }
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
      auto mesh = std::make_unique<btBvhTriangleMeshShape>(e.meshInterface.get(), true, true);
      if (!(k == Vector3::one())) mesh->setLocalScaling(ToBt(k));
      e.shape = std::move(mesh);
      e.meshGrid = std::make_unique<MeshGrid>();
      e.meshGrid->Build(e.meshVertices, e.meshIndices, ToBt(k));
      break;
    }
  }
  return true;
}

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
  e.object->setUserPointer(&e.tag);
  int flags = e.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (owner) {
    // A trigger riding on a body: moved with it before every step.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    e.object->setCollisionFlags(flags);
    e.object->forceActivationState(DISABLE_DEACTIVATION);
    e.localInObject = ObjectPose(owner->transform()).inverse() * ColliderPose(e, c);
    e.object->setWorldTransform(ObjectPose(owner->transform()) * e.localInObject);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    e.object->setCollisionFlags(flags);
    e.object->forceActivationState(ISLAND_SLEEPING);
    e.object->setWorldTransform(ColliderPose(e, c));
  }
  world->addCollisionObject(e.object.get());
  e.inWorld = true;
}

void PhysicsWorld::RebuildBody(BodyEntry& b) {
  Rigidbody* rb = b.ref.get();
  if (!rb) return;
  RemoveBodyObject(b);
  if (!b.compound) b.compound = std::make_unique<btCompoundShape>(true, 4);
  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  b.children.clear();

  const Vector3 com = rb->centerOfMass;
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
    b.children.push_back(e.ref);
    e.partOfBody = true;
    friction += c->friction;
    restitution = std::max(restitution, c->bounciness);
  }
  const int n = static_cast<int>(b.children.size());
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
  int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  // The Transform holds the body's pose (written back after every step), or the pose it was just moved to.
  b.body->setWorldTransform(B);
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
    if (b.body->getActivationState() == DISABLE_DEACTIVATION) b.body->forceActivationState(ACTIVE_TAG);
    b.body->activate(true);
  }
  b.body->setFriction(n ? friction / static_cast<float>(n) : 0.5f);
  b.body->setRestitution(restitution);
  if (n) {
    btVector3 mn, mx;
    b.compound->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 ext = mx - mn;
    b.minExtent = std::max(0.05f, std::min({ext.x(), ext.y(), ext.z()}));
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
  b.kinematic = kin;
  b.mass = mass;
  b.com = com;
  b.layer = rb->gameObject().layer();
  // Re-apply every setting (the rebuild may have replaced what they act on).
  b.drag = b.angularDrag = b.sleepThreshold = -1;
  b.constraints = -1;
  b.useGravity = !rb->useGravity;
  ApplyBodySettings(b, *rb);
  world->addRigidBody(b.body.get());
  b.inWorld = true;
  b.needsRebuild = false;
  rb->body_ = b.body.get();
  if (created) {
    // What the game asked of the body before it existed.
    auto& p = rb->pending_;
    if (!kin) {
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
    p = Rigidbody::Pending{};
  }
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
        we.chain.links.clear();
        we.posed = false;
      }
      we.ownerResolved = true;
    }
    Rigidbody* o = we.owner.get();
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
      b.body->setWorldTransform(WithCom(ObjectPose(t), b.com));
      continue;
    }
    Vector3 p = t.position();
    Quaternion q = t.rotation();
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
    ep->object->setWorldTransform(BodyToObject(*b) * ep->localInObject);
  }
}

// ---- the step -------------------------------------------------------------------------------------------------
void PhysicsWorld::Step(float dt) {
  Sync();
  locked = true;
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    if (!b.inWorld) continue;
    b.preLinear = b.body->getLinearVelocity();
    b.preAngular = b.body->getAngularVelocity();
    b.preCom = b.body->getCenterOfMassPosition();
  }
  StepWheels(dt);
  world->stepSimulation(dt, 0, dt);
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    if (!b.inWorld || b.kinematic) continue;
    Rigidbody* rb = b.ref.get();
    if (!rb) continue;
    btVector3 w = b.body->getAngularVelocity();
    float maxW = std::max(0.0f, rb->maxAngularVelocity);
    if (w.length2() > maxW * maxW) b.body->setAngularVelocity(w * (maxW / w.length()));
  }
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

// ---- wheels ---------------------------------------------------------------------------------------------------
// The wheels of one body are solved in sequence on a local copy of the body's velocity (with this step's gravity
// already in it): each wheel sees what the wheels before it did, like one pass of a contact solver. A tyre force
// that would stop a slide is sized with the body's true effective mass at the contact point, so four wheels together
// never overshoot and a parked car stays still instead of trembling.
struct PhysicsWorld::LocalBody {
  btTransform object;  // the body's object frame this step
  btQuaternion objectRot;
  btVector3 lin, ang, com;
  float invMass = 0;
  btMatrix3x3 invI;
  btVector3 VelocityAt(const btVector3& p) const { return lin + ang.cross(p - com); }
  float EffectiveMass(const btVector3& p, const btVector3& d) const {
    btVector3 rxd = (p - com).cross(d);
    float k = invMass + rxd.dot(invI * rxd);
    return k > 1e-12f ? 1.0f / k : 0.0f;
  }
  void Push(const btVector3& force, const btVector3& at, float dt) {
    lin += force * (invMass * dt);
    ang += invI * ((at - com).cross(force)) * dt;
    totalForce += force;
    totalTorque += (at - com).cross(force);
  }
  btVector3 totalForce{0, 0, 0}, totalTorque{0, 0, 0};
};

void PhysicsWorld::StepWheels(float dt) {
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    if (!b.inWorld || b.kinematic || b.wheels.empty()) continue;
    int n = 0;
    bool driven = false;
    for (WheelEntry* we : b.wheels)
      if (WheelCollider* w = we->ref.get(); w && w->isActiveAndEnabled() && we->posed) {
        ++n;
        driven = driven || w->motorTorque != 0;
      }
    if (n == 0) continue;
    btRigidBody& body = *b.body;
    if (body.getActivationState() == ISLAND_SLEEPING) {
      if (!driven) continue;  // a parked car stays asleep until it is driven
      body.activate(true);
    }
    WeightShares(b);
    LocalBody lb;
    lb.object = BodyToObject(b);
    lb.objectRot = lb.object.getRotation();
    WheelCandidates(b, lb);
    lb.com = body.getCenterOfMassPosition();
    lb.invMass = body.getInvMass();
    lb.invI = body.getInvInertiaTensorWorld();
    lb.lin = body.getLinearVelocity() + body.getGravity() * dt;
    lb.ang = body.getAngularVelocity();
    for (WheelEntry* we : b.wheels)
      if (WheelCollider* w = we->ref.get(); w && w->isActiveAndEnabled() && we->posed)
        WheelSuspension(*we, *w, b, lb, dt);
    // Each wheel sees the ones solved before it: alternate the order so neither side is always first.
    const size_t count = b.wheels.size();
    for (size_t k = 0; k < count; ++k) {
      WheelEntry* we = b.wheels[(steps & 1) ? count - 1 - k : k];
      if (WheelCollider* w = we->ref.get(); w && w->isActiveAndEnabled() && we->posed) WheelTyre(*we, *w, lb, dt);
    }
    body.applyCentralForce(lb.totalForce);
    body.applyTorque(lb.totalTorque);
  }
}

void PhysicsWorld::WheelCandidates(BodyEntry& b, const LocalBody& lb) {
  // One broadphase query for all the wheels of a body: the box around every wheel's ray.
  wheelCandidates.clear();
  const btTransform& O = lb.object;
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  bool any = false;
  for (WheelEntry* we : b.wheels) {
    WheelCollider* w = we->ref.get();
    if (!w || !w->isActiveAndEnabled() || !we->posed) continue;
    btVector3 mount = O * ToBt(we->localPos);
    btVector3 up = quatRotate(lb.objectRot * ToBt(we->localRot), btVector3(0, 1, 0));
    btVector3 end = mount - up * (std::max(w->suspensionDistance, 0.0f) + std::max(w->radius, 0.01f));
    lo.setMin(mount);
    lo.setMin(end);
    hi.setMax(mount);
    hi.setMax(end);
    any = true;
  }
  if (!any) return;
  struct Collect : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
      out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return true;
    }
  } cb;
  cb.out = &wheelCandidates;
  broadphase->aabbTest(lo - btVector3(0.05f, 0.05f, 0.05f), hi + btVector3(0.05f, 0.05f, 0.05f), cb);
}

void PhysicsWorld::WeightShares(BodyEntry& b) {
  // How the body's weight spreads over its wheels at rest: the spread closest to even that balances about the centre
  // of mass (exact by the lever rule for a car's four wheels), so a nose-heavy car still stands level.
  std::vector<WheelEntry*>& ws = b.wheels;
  int n = 0;
  float mx = 0, mz = 0;
  for (WheelEntry* we : ws)
    if (WheelCollider* w = we->ref.get(); w && w->isActiveAndEnabled() && we->posed) {
      mx += we->localPos.x;
      mz += we->localPos.z;
      ++n;
    }
  if (n == 0) return;
  mx /= static_cast<float>(n);
  mz /= static_cast<float>(n);
  float a = 0, bb = 0, c = 0;  // M = [[a, b], [b, c]] = Σ q qᵀ
  for (WheelEntry* we : ws)
    if (WheelCollider* w = we->ref.get(); w && w->isActiveAndEnabled() && we->posed) {
      float qx = we->localPos.x - mx, qz = we->localPos.z - mz;
      a += qx * qx;
      bb += qx * qz;
      c += qz * qz;
    }
  float dx = b.com.x - mx, dz = b.com.z - mz;
  float det = a * c - bb * bb;
  float ux = 0, uz = 0;
  if (std::fabs(det) > 1e-9f) {
    ux = (c * dx - bb * dz) / det;
    uz = (a * dz - bb * dx) / det;
  } else if (a + c > 1e-9f) {
    // Wheels in a line: balance along it only.
    ux = a > 1e-9f ? dx / a : 0;
    uz = c > 1e-9f ? dz / c : 0;
  }
  float total = 0;
  const float even = 1.0f / static_cast<float>(n);
  for (WheelEntry* we : ws)
    if (WheelCollider* w = we->ref.get(); w && w->isActiveAndEnabled() && we->posed) {
      float share = even + (we->localPos.x - mx) * ux + (we->localPos.z - mz) * uz;
      we->share = std::max(share, 0.05f * even);
      total += we->share;
    }
  for (WheelEntry* we : ws) we->share /= total;
}

void PhysicsWorld::WheelSuspension(WheelEntry& we, WheelCollider& w, BodyEntry& b, LocalBody& lb, float dt) {
  btRigidBody& body = *b.body;
  const btVector3 mount = lb.object * ToBt(we.localPos);
  const btQuaternion qw = lb.objectRot * ToBt(we.localRot);
  const btVector3 up = quatRotate(qw, btVector3(0, 1, 0));
  const btQuaternion steer(btVector3(0, 1, 0), w.steerAngle * Mathf::Deg2Rad);
  const float r = std::max(w.radius, 0.01f);
  const float travel = std::max(w.suspensionDistance, 0.0f);
  const float rayLen = travel + r;
  const float bodyMass = body.getInvMass() > 0 ? 1.0f / body.getInvMass() : 0.0f;
  const float share = bodyMass * we.share;
  w.sprungMass_ = share;
  we.up = up;
  we.heading = quatRotate(qw * steer, btVector3(0, 0, 1));
  we.contact = false;
  we.groundBody = nullptr;

  RayFilter rf;
  rf.layerMask = static_cast<int>(LayerMatrix::Row(w.gameObject().layer()));
  rf.hitTriggers = false;
  rf.ignoreOwner = b.key;
  RayResult hit;
  if (!RaycastAmong(wheelCandidates, mount, mount - up * rayLen, rf, hit)) return;

  const float d = hit.fraction * rayLen;
  const float x = rayLen - d;  // compression from full extension (beyond `travel` when bottomed out)
  const btVector3 P = mount - up * d;
  btVector3 n = hit.normal;
  if (n.length2() < 1e-12f) n = up;
  n.normalize();
  btRigidBody* ground = nullptr;
  if (hit.tag && hit.tag->kind == ObjectTag::Kind::Body && hit.tag->body && hit.tag->body->body)
    ground = hit.tag->body->body.get();
  btVector3 v = body.getVelocityInLocalPoint(P - body.getCenterOfMassPosition());
  if (ground) v -= ground->getVelocityInLocalPoint(P - ground->getCenterOfMassPosition());
  const btVector3 g = body.getGravity();
  const float gLen = g.length();
  const btVector3 gDir = gLen > 1e-6f ? g / gLen : btVector3(0, -1, 0);
  const float xdot = -v.dot(up);
  // The spring carries the wheel's share of the weight at its rest point, whatever its stiffness.
  const float weight = share * gLen * std::clamp(-up.dot(gDir), 0.0f, 1.0f);
  const float rest = (1.0f - std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f)) * travel;
  float fs = w.suspensionSpring.spring * (x - rest) + weight + w.suspensionSpring.damper * xdot;
  if (x > travel) {
    // Bottomed out: a stiff stop that swallows the impact instead of throwing the car back up.
    fs += 4.0f * w.suspensionSpring.spring * (x - travel);
    if (xdot > 0) fs += xdot * lb.EffectiveMass(P, up) / dt;
  }
  fs = std::max(0.0f, fs);
  const btVector3 force = up * fs;
  lb.Push(force, P, dt);
  if (ground && !ground->isStaticOrKinematicObject()) {
    ground->activate(true);
    ground->applyForce(-force, P - ground->getCenterOfMassPosition());
  }
  we.contact = true;
  we.point = P;
  we.normal = n;
  we.compression = x;
  we.load = fs;
  we.ground = hit.collider;
  we.groundBody = ground;
}

void PhysicsWorld::WheelTyre(WheelEntry& we, WheelCollider& w, LocalBody& lb, float dt) {
  const float r = std::max(w.radius, 0.01f);
  const float travel = std::max(w.suspensionDistance, 0.0f);
  const float inertia = std::max(0.5f * w.mass * r * r, 1e-3f);
  if (!we.contact) {
    // In the air: the wheel spins on its own.
    w.omega_ += w.motorTorque / inertia * dt;
    float slow = (std::max(0.0f, w.brakeTorque) + w.wheelDampingRate * std::fabs(w.omega_)) / inertia * dt;
    w.omega_ = Mathf::MoveTowards(w.omega_, 0.0f, slow);
    w.grounded_ = false;
    w.compression_ = 0;
    w.extension_ = travel;
    w.hit_ = WheelHit{};
    w.spinDegrees_ = std::fmod(w.spinDegrees_ + w.omega_ * dt * Mathf::Rad2Deg, 360.0f);
    return;
  }
  const btVector3& P = we.point;
  const btVector3& n = we.normal;
  const float load = we.load;
  btVector3 f = we.heading - n * we.heading.dot(n);
  if (f.length2() < 1e-8f) f = we.up.cross(n).cross(n);
  f.normalize();
  const btVector3 s = n.cross(f);  // to the wheel's right
  const btVector3 tyrePoint = P + we.up * w.forceAppPointDistance;
  btVector3 v = lb.VelocityAt(tyrePoint);
  if (we.groundBody) v -= we.groundBody->getVelocityInLocalPoint(P - we.groundBody->getCenterOfMassPosition());
  const float vLong = v.dot(f);
  const float vLat = v.dot(s);
  const float vRef = std::max(std::fabs(vLong), kMinSlipSpeed);
  const float vContact = std::sqrt(vLong * vLong + vLat * vLat);
  const float staticBlend = std::clamp(vContact / kStaticGripSpeed, 0.0f, 1.0f);  // 0 static … 1 slip model
  const float mF = lb.EffectiveMass(tyrePoint, f);
  const float mS = lb.EffectiveMass(tyrePoint, s);
  const WheelFrictionCurve& cx = w.forwardFriction;
  const WheelFrictionCurve& cy = w.sidewaysFriction;
  const float peakX = load * cx.extremumValue * cx.stiffness;
  const float peakY = load * cy.extremumValue * cy.stiffness;
  const float extX = std::max(cx.extremumSlip, 1e-4f) * vRef;  // surface speed difference at the peak
  const float extY = std::max(cy.extremumSlip, 1e-4f) * vRef;
  const float kx = peakX / extX;  // force per m/s of surface speed difference below the peak
  const float tm = w.motorTorque;
  const float tb = std::max(0.0f, w.brakeTorque) + kRollingResistance * load * r + w.wheelDampingRate * std::fabs(w.omega_);

  // The road's pull on the wheel for a surface speed difference: the slip curve (never pulling the body past the
  // wheel's speed), blended into static friction at walking pace.
  auto roadForce = [&](float ds) {
    float want = ds / dt * mF;
    float dyn = CapTowards(Sign(ds) * load * CurveValue(cx, std::fabs(ds) / extX), want);
    float stat = std::clamp(want, -peakX, peakX);
    return stat + (dyn - stat) * staticBlend;
  };

  // Wheel spin, solved implicitly (the tyre is far stiffer than one step): first, can the brake hold it still?
  float omega;
  const float hold = inertia * (0.0f - w.omega_) / dt - tm + roadForce(-vLong) * r;
  if (std::fabs(hold) <= tb) {
    omega = 0;
  } else {
    const float tbAct = Sign(hold) * tb;
    omega = (inertia * w.omega_ / dt + tm + tbAct + kx * r * vLong) / (inertia / dt + kx * r * r);
    float ds = omega * r - vLong;
    if (std::fabs(ds) > extX) {
      // Past the peak the grip no longer grows with slip: the wheel spins up (or locks) on its torque balance.
      float sg = Sign(ds);
      float slide = sg * load * CurveValue(cx, std::fabs(ds) / extX);
      omega = w.omega_ + (tm + tbAct - slide * r) * dt / inertia;
      float dsNew = omega * r - vLong;
      if (Sign(dsNew) != sg || std::fabs(dsNew) < extX) omega = (vLong + sg * extX) / r;
    }
    if (tb > 0 && omega != 0 && Sign(omega) == Sign(hold)) omega = 0;  // a brake never turns a wheel backwards
  }
  const float ds = omega * r - vLong;

  // Combined slip on the friction circle: each direction gets its share of the grip the total slip allows.
  const float sx = std::fabs(ds) / extX, sy = std::fabs(vLat) / extY;
  const float sc = std::sqrt(sx * sx + sy * sy);
  float fxDyn = 0, fyDyn = 0;
  if (sc > 1e-6f) {
    fxDyn = Sign(ds) * load * CurveValue(cx, sc) * (sx / sc);
    fyDyn = -Sign(vLat) * load * CurveValue(cy, sc) * (sy / sc);
  }
  const float fxWant = ds / dt * mF;
  const float fyWant = -vLat / dt * mS;
  float fx = std::clamp(fxWant, -peakX, peakX);
  float fy = std::clamp(fyWant, -peakY, peakY);
  fx += (CapTowards(fxDyn, fxWant) - fx) * staticBlend;
  fy += (CapTowards(fyDyn, fyWant) - fy) * staticBlend;
  const float limit = std::max(peakX, peakY);
  const float mag = std::sqrt(fx * fx + fy * fy);
  if (mag > limit && mag > 0) {
    fx *= limit / mag;
    fy *= limit / mag;
  }
  const btVector3 tyre = f * fx + s * fy;
  lb.Push(tyre, tyrePoint, dt);
  if (we.groundBody && !we.groundBody->isStaticOrKinematicObject())
    we.groundBody->applyForce(-tyre, P - we.groundBody->getCenterOfMassPosition());

  w.omega_ = omega;
  w.spinDegrees_ = std::fmod(w.spinDegrees_ + omega * dt * Mathf::Rad2Deg, 360.0f);
  w.grounded_ = true;
  w.compression_ = travel > 0 ? std::clamp(we.compression / travel, 0.0f, 1.0f) : 1.0f;
  w.extension_ = std::clamp(travel - we.compression, 0.0f, travel);
  w.hit_.point = FromBt(P);
  w.hit_.normal = FromBt(n);
  w.hit_.forwardDir = FromBt(f);
  w.hit_.sidewaysDir = FromBt(s);
  w.hit_.force = load;
  w.hit_.forwardSlip = -ds / vRef;
  w.hit_.sidewaysSlip = vLat / vRef;
  w.hit_.collider = we.ground;
}

// ---- contacts -------------------------------------------------------------------------------------------------
void PhysicsWorld::GatherContacts() {
  triggerPairs.clear();
  collisionPairs.clear();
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
    p.key = ka < kb ? PairKey{ka, kb} : PairKey{kb, ka};
    p.a = ca;
    p.b = cb;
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

void PhysicsWorld::Dispatch() {
  events.clear();
  for (const Pair& p : triggerPairs)
    events.push_back({HasPair(prevTriggerPairs, p.key) ? Event::Type::TriggerStay : Event::Type::TriggerEnter, p});
  for (const Pair& p : prevTriggerPairs)
    if (!HasPair(triggerPairs, p.key)) events.push_back({Event::Type::TriggerExit, p});
  for (const Pair& p : collisionPairs)
    if (!HasPair(prevCollisionPairs, p.key)) events.push_back({Event::Type::CollisionEnter, p});
  std::swap(prevTriggerPairs, triggerPairs);
  std::swap(prevCollisionPairs, collisionPairs);
  for (const Event& e : events) DeliverPair(e.type, e.pair);
}

void PhysicsWorld::DeliverPair(Event::Type type, const Pair& p) {
  if (!ColliderLive(p.a) || !ColliderLive(p.b)) return;
  auto deliverTo = [this, type](Collider& self, Collider& other, const Collision* collision) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    Ref<Collider> otherRef(&other);
    for (GameObject* g : targets) {
      if (!g) continue;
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
    cb.relativeVelocity = -p.relativeVelocity;
    cb.contacts.push_back({p.point, -p.normal, p.separation, p.b, p.a});
  }
  if (Collider* a = p.a.get(); a)
    if (Collider* b = p.b.get(); b) deliverTo(*a, *b, &ca);
  if (Collider* b = p.b.get(); b && !b->gameObject().destroyRequested())
    if (Collider* a = p.a.get(); a) deliverTo(*b, *a, &cb);
}

// ---- queries --------------------------------------------------------------------------------------------------
bool PhysicsWorld::RaycastClosest(const btVector3& from, const btVector3& to, const RayFilter& f, RayResult& out) const {
  if ((to - from).length2() < 1e-12f) return false;
  ClosestRay ray{{this, f}, from, to, {}, false};
  BroadRay<ClosestRay> walk(ray, from, to);
  broadphase->rayTest(from, to, walk);
  if (!ray.hit) return false;
  out = ray.best;
  return true;
}

bool PhysicsWorld::RaycastAmong(const std::vector<const btCollisionObject*>& objects, const btVector3& from,
                                const btVector3& to, const RayFilter& f, RayResult& out) const {
  if ((to - from).length2() < 1e-12f) return false;
  ClosestRay ray{{this, f}, from, to, {}, false};
  for (const btCollisionObject* o : objects) ray.Object(o);
  if (!ray.hit) return false;
  out = ray.best;
  return true;
}

void PhysicsWorld::RaycastEvery(const btVector3& from, const btVector3& to, const RayFilter& f,
                                std::vector<RaycastHit>& out) const {
  out.clear();
  if ((to - from).length2() < 1e-12f) return;
  EveryRay ray{{this, f}, from, to, {}};
  BroadRay<EveryRay> walk(ray, from, to);
  broadphase->rayTest(from, to, walk);
  std::sort(ray.hits.begin(), ray.hits.end(), [](const RayResult& a, const RayResult& b) { return a.fraction < b.fraction; });
  float len = (to - from).length();
  for (const RayResult& h : ray.hits) {
    RaycastHit rh;
    btVector3 nn = h.normal;
    if (nn.length2() > 1e-12f) nn.normalize();
    rh.point = FromBt(from.lerp(to, h.fraction));
    rh.normal = FromBt(nn);
    rh.distance = len * h.fraction;
    rh.collider = h.collider;
    Collider* c = h.collider.get();
    rh.rigidbody = c ? Ref<Rigidbody>(c->attachedRigidbody()) : Ref<Rigidbody>();
    out.push_back(rh);
  }
}

}  // namespace engine

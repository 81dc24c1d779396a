// Vaulter engine — the physics world's ray queries: exact ray tests against the shapes the game builds from.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/debug.h"
#include "engine/physics/layer_matrix.h"

namespace engine {

namespace {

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

/// The segment o + t·d (in the shape's own frame) against a box, sphere or capsule.
bool RayConvex(const btCollisionShape* shape, const btVector3& o, const btVector3& d, float& t, btVector3& n) {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
    case SPHERE_SHAPE_PROXYTYPE:
      return RaySphere(o, d, btVector3(0, 0, 0), static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
    default: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      return RayCapsule(o, d, cap->getUpAxis(), cap->getHalfHeight(), cap->getRadius(), t, n);
    }
  }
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
      if (RayConvex(shape, o, d, t, n)) visit(t, xf.getBasis() * n, child);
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
          // Triangles whose bounds miss the segment's are not tested: no rounding of the exact test reaches a
          // centimetre beyond a triangle.
          btVector3 lo = o, hi = o;
          lo.setMin(e);
          hi.setMax(e);
          const btVector3 slack(0.01f, 0.01f, 0.01f);
          lo -= slack;
          hi += slack;
          for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
              const int cellIndex = z * g->nx + x;
              if (g->cellLow[static_cast<size_t>(cellIndex)] > hi.y() || g->cellHigh[static_cast<size_t>(cellIndex)] < lo.y())
                continue;
              for (int i = g->start[static_cast<size_t>(cellIndex)]; i < g->start[static_cast<size_t>(cellIndex + 1)]; ++i) {
                const int t = g->cells[static_cast<size_t>(i)];
                if (g->seen[static_cast<size_t>(t)] == q) continue;
                g->seen[static_cast<size_t>(t)] = q;
                const btVector3 &low = g->low[static_cast<size_t>(t)], &high = g->high[static_cast<size_t>(t)];
                if (low.x() > hi.x() || high.x() < lo.x() || low.y() > hi.y() || high.y() < lo.y() ||
                    low.z() > hi.z() || high.z() < lo.z())
                  continue;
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

/// RayShape for rays from one point: each box, sphere or capsule is brought into its own frame once for all of
/// them. Calls visit(ray, fraction, childIndex); each ray sees its hits in the order RayShape gives them.
template <class Visit>
void RayShapeFan(const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& xf, int child,
                 const btVector3& from, std::span<const btVector3> to, Visit&& visit) {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
    case SPHERE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE: {
      const btTransform inv = xf.inverse();
      const btVector3 o = inv * from;
      for (size_t k = 0; k < to.size(); ++k) {
        float t;
        btVector3 n;
        if (RayConvex(shape, o, inv * to[k] - o, t, n)) visit(k, t, child);
      }
      return;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      auto* comp = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < comp->getNumChildShapes(); ++i)
        RayShapeFan(obj, comp->getChildShape(i), xf * comp->getChildTransform(i), i, from, to, visit);
      return;
    }
    default:
      for (size_t k = 0; k < to.size(); ++k)
        RayShape(obj, shape, xf, child, from, to[k], [&](float frac, const btVector3&, int c) { visit(k, frac, c); });
      return;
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
}  // namespace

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

void PhysicsWorld::RaycastFan(const btVector3& from, std::span<const btVector3> to, const RayFilter& f,
                              const Transform* ignoreRoot, std::span<float> fractions) const {
  // One box around every ray: the objects it touches are all a ray of the fan could meet.
  btVector3 lo = from, hi = from;
  for (const btVector3& end : to) {
    lo.setMin(end);
    hi.setMax(end);
  }
  const RayFilterLogic logic{this, f};
  struct Collect : btBroadphaseAabbCallback {
    const RayFilterLogic* logic;
    const Transform* ignoreRoot;
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const ObjectTag* t = TagOf(o);
      if (!logic->Object(t)) return true;
      // A body's colliders all sit below it, so a body under the ignored root is skipped whole.
      if (ignoreRoot && t->kind == ObjectTag::Kind::Body)
        if (const Rigidbody* rb = t->rigidbody.get(); rb && rb->transform().root() == ignoreRoot) return true;
      out->push_back(o);
      return true;
    }
  } cb;
  cb.logic = &logic;
  cb.ignoreRoot = ignoreRoot;
  cb.out = &fanCandidates;
  fanCandidates.clear();
  broadphase->aabbTest(lo, hi, cb);
  const size_t n = std::min(to.size(), fractions.size());
  std::fill(fractions.begin(), fractions.begin() + static_cast<std::ptrdiff_t>(n), 2.0f);
  for (const btCollisionObject* o : fanCandidates) {
    const ObjectTag* t = TagOf(o);
    RayShapeFan(o, o->getCollisionShape(), o->getWorldTransform(), -1, from, to.first(n),
                [&](size_t k, float frac, int child) {
                  if (frac >= fractions[k] || (to[k] - from).length2() < 1e-12f) return;
                  Ref<Collider> c = ResolveCollider(t, child);
                  Collider* cc = c.get();
                  if (!cc || !logic.Child(t, c) || cc->transform().root() == ignoreRoot) return;
                  fractions[k] = frac;
                });
  }
  for (size_t k = 0; k < n; ++k)
    if (fractions[k] > 1) fractions[k] = -1;
}

}  // namespace engine

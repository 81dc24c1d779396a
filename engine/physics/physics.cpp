/*
 * Answers ray queries against the physics world and keeps the layer names and the layer collision
 * matrix. Each ray passes through PrepareIn, which rejects unusable input, normalises the
 * direction, caps the length, syncs the world and fills the filter. The world then casts it, and
 * single rays and fans turn the returned fraction of the ray into a distance. Names and matrix are
 * function-local statics shared by all callers, and the matrix carries a version that rises when
 * pairs change.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/layer_matrix.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace engine {

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

GameObject* Collision::gameObject() const {
  Collider* c = collider.get();
  return c ? &c->gameObject() : nullptr;
}
Transform* Collision::transform() const {
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

// ---- layers -------------------------------------------------------------------------------------------------
namespace {
// Created on first use, so other static initialisers may already call it. Layers without an entry
// here start with an empty name.
std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Wheel";
    n[9] = "Vehicle";
    n[10] = "Track";
    return n;
  }();
  return names;
}

struct Matrix {
  std::array<uint32_t, 32> rows;
  int version = 0;
  Matrix() { rows.fill(0xffffffffu); }
};
Matrix& TheMatrix() {
  static Matrix m;
  return m;
}
bool ValidLayer(int l) { return l >= 0 && l < 32; }
}  // namespace

namespace LayerMask {
int NameToLayer(const std::string& name) {
  // Without this check an empty name would match layer 3, the first one that starts unnamed.
  if (name.empty()) return -1;
  auto& n = LayerNames();
  for (int i = 0; i < 32; ++i)
    if (n[static_cast<size_t>(i)] == name) return i;
  return -1;
}
std::string LayerToName(int layer) { return ValidLayer(layer) ? LayerNames()[static_cast<size_t>(layer)] : std::string(); }
void SetLayerName(int layer, const std::string& name) {
  if (ValidLayer(layer)) LayerNames()[static_cast<size_t>(layer)] = name;
}
// Unknown names are skipped rather than reported. With the starting names, "Wheel" and "Track"
// give bits 8 and 10: 256 + 1024 = 1280. Layer 31 sets the sign bit, so a valid mask can be
// negative.
int GetMask(const std::vector<std::string>& names) {
  uint32_t m = 0;
  for (auto& s : names)
    if (int l = NameToLayer(s); l >= 0) m |= 1u << l;
  return static_cast<int>(m);
}
}  // namespace LayerMask

namespace LayerMatrix {
uint32_t Row(int layer) { return ValidLayer(layer) ? TheMatrix().rows[static_cast<size_t>(layer)] : 0u; }
int Version() { return TheMatrix().version; }
}  // namespace LayerMatrix

// ---- Physics ------------------------------------------------------------------------------------------------
namespace Physics {
Vector3 gravity{0.0f, -9.81f, 0.0f};
bool queriesHitTriggers = true;

void IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& m = TheMatrix();
  // The matrix stays symmetric: ignoring 8 and 9 clears bit 9 in row 8 and bit 8 in row 9.
  // Comparing row a alone therefore shows whether anything changed, and repeating a call leaves
  // the version as it was.
  uint32_t before = m.rows[static_cast<size_t>(a)];
  auto set = [&](int r, int c) {
    if (ignore) m.rows[static_cast<size_t>(r)] &= ~(1u << c);
    else m.rows[static_cast<size_t>(r)] |= 1u << c;
  };
  set(a, b);
  set(b, a);
  if (m.rows[static_cast<size_t>(a)] != before) ++m.version;
}
bool GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return !((TheMatrix().rows[static_cast<size_t>(a)] >> b) & 1u);
}
void ResetLayerCollisionMatrix() {
  auto& m = TheMatrix();
  m.rows.fill(0xffffffffu);
  // Raised even if the matrix was already full, unlike in IgnoreLayerCollision.
  ++m.version;
}
int GetLayerCollisionMask(int a) { return static_cast<int>(LayerMatrix::Row(a)); }

namespace {
constexpr float kMaxRayLength = 1.0e4f;  // longer rays lose millimetres to float precision

/// Prepare for a ray whose physics system is already known (a fan of rays looks it up once).
bool PrepareIn(PhysicsSystem* ps, Vector3 origin, Vector3& direction, float& maxDistance, PhysicsWorld*& w,
               btVector3& from, btVector3& to, int layerMask, QueryTriggerInteraction q, PhysicsWorld::RayFilter& f) {
  if (!ps) return false;
  // Written as a negation so that NaN is refused along with zero and negative lengths; the
  // direction's length below is tested the same way.
  if (!(maxDistance > 0)) return false;
  float len = direction.magnitude();
  if (!(len > 1e-9f) || !std::isfinite(len)) return false;
  // Direction and length are changed in the caller's variables, because a fraction only makes
  // sense against the capped length: an infinite maxDistance becomes 10000, and a hit at fraction
  // 0.25 is then 2500 away.
  direction = direction / len;
  maxDistance = std::min(maxDistance, kMaxRayLength);
  w = &ps->world();
  // Has to come before the cast, so that the ray meets the world as it is now.
  w->SyncIfDirty();
  from = ToBt(origin);
  to = ToBt(origin + direction * maxDistance);
  f.layerMask = layerMask;
  f.hitTriggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  return true;
}

bool Prepare(Vector3 origin, Vector3& direction, float& maxDistance, PhysicsWorld*& w, btVector3& from, btVector3& to,
             int layerMask, QueryTriggerInteraction q, PhysicsWorld::RayFilter& f) {
  return PrepareIn(PhysicsSystem::Find(), origin, direction, maxDistance, w, from, to, layerMask, q, f);
}
}  // namespace

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction q) {
  PhysicsWorld* w = nullptr;
  btVector3 from, to;
  PhysicsWorld::RayFilter f;
  if (!Prepare(origin, direction, maxDistance, w, from, to, layerMask, q, f)) return false;
  PhysicsWorld::RayResult r;
  // On a miss, as on a refused ray, hit is left untouched.
  if (!w->RaycastClosest(from, to, f, r)) return false;
  btVector3 n = r.normal;
  // A normal of almost no length is passed on as it is, since normalising it would divide by
  // nearly zero.
  if (n.length2() > 1e-12f) n.normalize();
  hit.point = FromBt(from.lerp(to, r.fraction));
  hit.normal = FromBt(n);
  hit.distance = maxDistance * r.fraction;
  hit.collider = r.collider;
  Collider* c = r.collider.get();
  // A static collider has no body above it, so the reference is made from null.
  hit.rigidbody = c ? Ref<Rigidbody>(c->attachedRigidbody()) : Ref<Rigidbody>();
  return true;
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  PhysicsWorld* w = nullptr;
  btVector3 from, to;
  PhysicsWorld::RayFilter f;
  if (!Prepare(origin, direction, maxDistance, w, from, to, layerMask, q, f)) return out;
  w->RaycastEvery(from, to, f, out);
  return out;
}

void RigidbodiesOnLayer(int layer, std::vector<Rigidbody*>& out) {
  // Cleared before the lookup, so without a physics system the caller gets an empty list, not the
  // previous answer.
  out.clear();
  PhysicsSystem* ps = PhysicsSystem::Find();
  if (!ps) return;
  PhysicsWorld& w = ps->world();
  w.SyncIfDirty();
  for (const auto& b : w.bodies)
    if (Rigidbody* rb = b->ref.get(); rb && b->wanted && rb->gameObject().layer() == layer) out.push_back(rb);
}

void RaycastFan(Vector3 origin, std::span<const Vector3> directions, std::span<const float> lengths, int layerMask,
                QueryTriggerInteraction q, const Transform* ignoreRoot, std::span<float> distances) {
  constexpr size_t kMaxRays = 16;
  const size_t n = std::min({directions.size(), lengths.size(), distances.size(), kMaxRays});
  // Fills the whole span, including entries past n: a miss, a refused ray and a ray beyond the
  // sixteenth all read -1.
  for (float& d : distances) d = -1;
  PhysicsWorld* w = nullptr;
  PhysicsWorld::RayFilter f;
  btVector3 from;
  std::array<btVector3, kMaxRays> to;
  std::array<size_t, kMaxRays> ray{};  // which direction each cast ray is
  size_t cast = 0;
  PhysicsSystem* ps = PhysicsSystem::Find();
  for (size_t i = 0; i < n; ++i) {
    // Copies, because PrepareIn normalises and caps its arguments in place.
    Vector3 dir = directions[i];
    float length = lengths[i];
    // The same checks and rounding as a single ray, so each ray finds what RaycastAll would.
    if (!PrepareIn(ps, origin, dir, length, w, from, to[cast], layerMask, q, f)) continue;
    // Accepted rays are packed together. If the second of three is refused, ray holds 0 and 2, and
    // the second fraction belongs to distances[2]. A refused ray's slot in to is reused by the
    // next one.
    ray[cast++] = i;
  }
  // With no accepted ray, w may still be null.
  if (cast == 0) return;
  std::array<float, kMaxRays> fractions;
  w->RaycastFan(from, std::span(to.data(), cast), f, ignoreRoot, std::span(fractions.data(), cast));
  // A negative fraction marks a miss and keeps the -1. Otherwise a fraction of 0.5 on a ray 20
  // long gives 10.
  for (size_t k = 0; k < cast; ++k)
    if (fractions[k] >= 0) distances[ray[k]] = (to[k] - from).length() * fractions[k];
}
}  // namespace Physics

}  // namespace engine

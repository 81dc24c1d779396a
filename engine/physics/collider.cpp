/*
 * Ties collider components to the physics world. A collider joins the world in Awake; enabling it,
 * disabling it or replacing its mesh afterwards only touches the world. shapeDesc() supplies a
 * plain description of the shape, which can be compared with an earlier one to spot a change.
 */
#include "engine/physics/collider.h"

#include "engine/core/debug.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

REFLECT(Collider, isTrigger, friction, bounciness);
REFLECT_DERIVED(BoxCollider, Collider, center, size);
REFLECT_DERIVED(SphereCollider, Collider, center, radius);
REFLECT_DERIVED(CapsuleCollider, Collider, center, radius, height, direction);
REFLECT_DERIVED(MeshCollider, Collider, vertices, triangles);

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::Awake() { PhysicsSystem::Get().world().Add(*this); }
void Collider::OnEnable() { PhysicsSystem::Get().world().Touch(); }
void Collider::OnDisable() {
  // Find may give null; then there is no world to tell.
  if (PhysicsSystem* ps = PhysicsSystem::Find()) ps->world().Touch();
}

// Fields that belong to other kinds keep their defaults, so they never make two box descriptions
// differ.
Collider::ShapeDesc BoxCollider::shapeDesc() const {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

Collider::ShapeDesc SphereCollider::shapeDesc() const {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

Collider::ShapeDesc CapsuleCollider::shapeDesc() const {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

bool MeshCollider::SetTriangles(std::vector<Vector3> v, std::vector<int> t) {
  if (t.size() % 3 != 0) {
    Debug::LogError("MeshCollider.SetTriangles on '" + transform().path() + "': " + std::to_string(t.size()) +
                    " indices is not a multiple of 3; mesh unchanged");
    return false;
  }
  // With 4 vertices, index 3 passes and index 4 is refused. Nothing has been stored yet, so a
  // refusal leaves the old mesh whole. Two empty lists pass and give an empty mesh.
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] < 0 || static_cast<size_t>(t[i]) >= v.size()) {
      Debug::LogError("MeshCollider.SetTriangles on '" + transform().path() + "': index " + std::to_string(i) +
                      " (" + std::to_string(t[i]) + ") is outside the " + std::to_string(v.size()) +
                      " vertices; mesh unchanged");
      return false;
    }
  vertices = std::move(v);
  triangles = std::move(t);
  // A new mesh with the same counts has the same vector addresses and sizes, so only this step
  // makes its description differ.
  ++version_;
  if (PhysicsSystem* ps = PhysicsSystem::Find()) ps->world().Touch();
  return true;
}

Collider::ShapeDesc MeshCollider::shapeDesc() const {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Mesh;
  // Points at the collider's own vectors, not at copies, so the description must not outlive the
  // collider.
  s.vertices = &vertices;
  s.triangles = &triangles;
  // A file sets the fields directly: their sizes are part of the version so an edit in place is noticed too.
  s.meshVersion = version_ * 2654435761u ^ static_cast<uint32_t>(vertices.size() * 31 + triangles.size());
  return s;
}

}  // namespace engine

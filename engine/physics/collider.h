// Vaulter engine — colliders: the shapes things bump into.
//
// A collider on an object with a Rigidbody above it (on itself or a parent) moves with that body; every other
// collider is static and follows its Transform (move it and the world follows at the next step). A trigger collider
// takes no part in collisions: it reports overlaps through OnTriggerEnter/Stay/Exit instead. Disabling a collider
// (or deactivating its object) takes it out of the world; enabling puts it back. Sizes follow the Transform's scale.
//
// Sections: Collider (base) · BoxCollider · SphereCollider · CapsuleCollider · MeshCollider
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Rigidbody;

// ---- Collider: what every shape shares ------------------------------------------------------------------------
class Collider : public Component {
 public:
  /// Overlaps are reported (OnTriggerEnter/Stay/Exit) and nothing is pushed.
  bool isTrigger = false;
  /// Sliding friction against other colliders (the pair uses the product of both).
  float friction = 0.5f;
  /// 0 (no bounce) … 1 (keeps all its speed).
  float bounciness = 0.0f;

  /// The rigid body this collider moves with: the nearest Rigidbody on this object or a parent; nullptr if static.
  Rigidbody* attachedRigidbody() const;

  /// What the physics world builds from this collider (local to the collider's Transform, before scaling).
  struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh } kind = Kind::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};  // Box
    float radius = 0.5f;    // Sphere, Capsule
    float height = 2.0f;    // Capsule: total length including the caps
    int direction = 1;      // Capsule: 0 along X, 1 along Y, 2 along Z
    const std::vector<Vector3>* vertices = nullptr;  // Mesh
    const std::vector<int>* triangles = nullptr;
    uint32_t meshVersion = 0;
    bool operator==(const ShapeDesc& o) const {
      return kind == o.kind && center == o.center && size == o.size && radius == o.radius && height == o.height &&
             direction == o.direction && vertices == o.vertices && triangles == o.triangles &&
             meshVersion == o.meshVersion;
    }
  };
  virtual ShapeDesc shapeDesc() const = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

// ---- BoxCollider ----------------------------------------------------------------------------------------------
class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};
  ShapeDesc shapeDesc() const override;
};

// ---- SphereCollider -------------------------------------------------------------------------------------------
class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  ShapeDesc shapeDesc() const override;
};

// ---- CapsuleCollider ------------------------------------------------------------------------------------------
class CapsuleCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  /// Total length, caps included; a height below twice the radius makes a sphere.
  float height = 2.0f;
  /// Axis of the capsule in local space: 0 X, 1 Y, 2 Z.
  int direction = 1;
  ShapeDesc shapeDesc() const override;
};

// ---- MeshCollider: a triangle mesh for static ground ----------------------------------------------------------
/// Only static: a MeshCollider under a Rigidbody is ignored with a warning. Triangles are index triples into
/// `vertices` (local space); both faces collide. Set them in the file or from code with SetTriangles.
class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  /// Replaces the mesh; the world rebuilds it at the next step. Indices out of range are refused (logged, mesh
  /// left as it was) and the function returns false.
  bool SetTriangles(std::vector<Vector3> vertices, std::vector<int> triangles);
  ShapeDesc shapeDesc() const override;

 private:
  uint32_t version_ = 1;
};

}  // namespace engine

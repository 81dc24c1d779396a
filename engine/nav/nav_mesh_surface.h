// Vaulter engine — NavMeshSurface: the navigation mesh of the ground under one object.
//
// Bake() gathers the MeshColliders below this object on the layers of `layerMask` and builds a NavMesh from them
// in world space (so the ground must stand still once baked). A build that costs more than `cacheAboveMs` is written
// to the cache folder under a hash of its triangles and settings; the next bake of the same ground reads it back
// instead. The surface last baked and still enabled is the one NavMeshAgents drive on.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavMeshSurface : public Component {
 public:
  /// Layers of the colliders that count as ground.
  int layerMask = -1;
  NavMeshSettings settings;
  /// Builds slower than this (milliseconds) are cached.
  float cacheAboveMs = 50.0f;
  /// Where cached meshes live; empty: "navmesh" in the persistent data folder.
  static inline std::string cacheFolder;

  /// Builds (or reads from the cache) the mesh of the ground below; false with the reason logged and kept in
  /// error() when there is nothing to drive on.
  bool Bake();
  const NavMesh* navMesh() const { return mesh_.get(); }
  const std::string& error() const { return error_; }
  /// Milliseconds the last Bake took, and whether it read the cache.
  double bakeMs() const { return bakeMs_; }
  bool fromCache() const { return fromCache_; }

  /// The surface agents use: the last one baked that is still enabled; nullptr when none.
  static NavMeshSurface* Current();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<NavMesh> mesh_;
  std::string error_;
  double bakeMs_ = 0;
  bool fromCache_ = false;
};

}  // namespace engine

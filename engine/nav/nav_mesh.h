// Vaulter engine — NavMesh: where a car may drive, as Detour polygons built by Recast from triangles.
//
// Build voxelises the triangles (world space), keeps the surfaces a car can stand on (not too steep, room above)
// shrunk by the agent's radius, and turns them into one tile of convex polygons. A built mesh answers path queries:
// the corners of the shortest way along the polygons from one point to another. Building a whole level's road takes
// tens of milliseconds, so the built tile can be saved and read back (Data / FromData) to skip the work next time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

/// How the triangles are read: the agent's size and what counts as drivable.
struct NavMeshSettings {
  float cellSize = 0.6f;       // metres per voxel across
  float cellHeight = 0.3f;     // metres per voxel up
  float agentRadius = 1.0f;    // the mesh keeps this far from edges
  float agentHeight = 1.0f;    // room needed above a surface
  float agentMaxClimb = 0.6f;  // a step it can take
  float maxSlope = 40.0f;      // degrees
  bool operator==(const NavMeshSettings&) const = default;
};
REFLECT_STRUCT(NavMeshSettings, cellSize, cellHeight, agentRadius, agentHeight, agentMaxClimb, maxSlope)

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Builds from world-space triangles (index triples into `vertices`), each facing the side Cross(b − a, c − a)
  /// points to, as the renderer draws them: a road's top is driven on, a slab's underside is not. Nullptr with the
  /// reason in `error` when nothing drivable is left.
  static std::unique_ptr<NavMesh> Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                        const NavMeshSettings& settings, std::string* error);
  /// A mesh from Data() of an earlier build; nullptr when the bytes are not a tile.
  static std::unique_ptr<NavMesh> FromData(const std::vector<uint8_t>& data);
  /// The built tile, for a cache.
  const std::vector<uint8_t>& Data() const { return data_; }

  int polygonCount() const;
  /// The nearest point of the mesh within `reach` metres across and `reachUp` metres up or down; false when there
  /// is none.
  bool Nearest(Vector3 point, Vector3& onMesh, float reach = 4.0f, float reachUp = 4.0f) const;
  /// Corners of the way from `from` to `to` along the mesh, ending at (the mesh's point nearest) `to`. Empty when
  /// either end is off the mesh. When `to` is out of reach the way ends as close to it as the mesh gets.
  std::vector<Vector3> FindPath(Vector3 from, Vector3 to, int maxCorners = 8) const;

 private:
  bool Init(std::vector<uint8_t> data);
  std::vector<uint8_t> data_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
};

}  // namespace engine

// Vaulter engine — a flat grid over a static mesh's triangles, for the short queries a car makes every step.
//
// A wheel's ray, a body box asking whether it rides clear of the road: each looks at the triangles of one or two
// cells instead of walking the mesh's whole tree. The grid lives in the mesh's own (scaled) frame and is made once,
// when the collider's shape is built.
#pragma once

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

/// The grid of one mesh. Cells hold triangle numbers in increasing order; a triangle is in every cell its bounds
/// cover.
struct MeshGrid {
  float cell = 4, minX = 0, minZ = 0;
  int nx = 0, nz = 0;
  std::vector<btVector3> vertices;
  std::vector<int> indices;   // three per triangle
  std::vector<int> start;     // per cell, into `cells`; nx·nz + 1 entries
  std::vector<int> cells;     // triangle numbers, cell after cell
  mutable std::vector<uint32_t> seen;  // per triangle: the query that last tested it (a triangle spans cells)
  mutable uint32_t query = 0;
  std::vector<btVector3> low, high;    // per triangle: its bounds
  std::vector<btVector4> plane;        // per triangle: unit normal and offset (n·p = w on it); zero for a sliver
  std::vector<float> cellLow, cellHigh;  // per cell: the lowest and highest point of its triangles
  void Build(const std::vector<btScalar>& xyz, const std::vector<int>& tris, const btVector3& scale);
  /// Calls visit(triangle) for each triangle whose bounds meet the box lo–hi, once, until visit returns false;
  /// says whether every call returned true.
  template <class Visit>
  bool EachTriangleIn(const btVector3& lo, const btVector3& hi, Visit&& visit) const;
};

template <class Visit>
bool MeshGrid::EachTriangleIn(const btVector3& lo, const btVector3& hi, Visit&& visit) const {
  if (nx == 0 || nz == 0) return true;
  auto column = [this](float v, float from, int n) {
    return std::clamp(static_cast<int>(std::floor((v - from) / cell)), 0, n - 1);
  };
  const int x0 = column(lo.x(), minX, nx), x1 = column(hi.x(), minX, nx);
  const int z0 = column(lo.z(), minZ, nz), z1 = column(hi.z(), minZ, nz);
  const uint32_t q = ++query;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const size_t cellIndex = static_cast<size_t>(z * nx + x);
      if (cellLow[cellIndex] > hi.y() || cellHigh[cellIndex] < lo.y()) continue;
      for (int i = start[cellIndex]; i < start[cellIndex + 1]; ++i) {
        const size_t t = static_cast<size_t>(cells[static_cast<size_t>(i)]);
        if (seen[t] == q) continue;
        seen[t] = q;
        const btVector3 &a = low[t], &b = high[t];
        if (a.x() > hi.x() || b.x() < lo.x() || a.y() > hi.y() || b.y() < lo.y() || a.z() > hi.z() || b.z() < lo.z())
          continue;
        if (!visit(static_cast<int>(t))) return false;
      }
    }
  return true;
}

}  // namespace engine

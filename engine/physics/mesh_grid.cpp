// Vaulter engine — the grid over a static mesh's triangles (see the header).
#include "engine/physics/mesh_grid.h"

namespace engine {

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
  // Fine cells: a road ribbon's long triangles cross many of them, and a wheel's ray should meet few. Never finer
  // than half a metre nor coarser than 16.
  cell = std::clamp(std::sqrt(ex * ez / static_cast<float>(std::max(n, 1))) * 0.6f, 0.5f, 16.0f);
  minX = lo.x();
  minZ = lo.z();
  nx = std::min(512, static_cast<int>(ex / cell) + 1);
  nz = std::min(512, static_cast<int>(ez / cell) + 1);
  cell = std::max(ex / static_cast<float>(nx), ez / static_cast<float>(nz)) * 1.0001f;
  const size_t cellCount = static_cast<size_t>(nx * nz);

  // Each triangle's bounds, plane and span of cells; the cells count their triangles on the way.
  struct Span {
    int x0, x1, z0, z1;
  };
  std::vector<Span> spans(static_cast<size_t>(n));
  low.resize(static_cast<size_t>(n));
  high.resize(static_cast<size_t>(n));
  plane.resize(static_cast<size_t>(n));
  start.assign(cellCount + 1, 0);
  for (int t = 0; t < n; ++t) {
    const btVector3& a = vertices[static_cast<size_t>(indices[t * 3])];
    const btVector3& b = vertices[static_cast<size_t>(indices[t * 3 + 1])];
    const btVector3& c = vertices[static_cast<size_t>(indices[t * 3 + 2])];
    low[static_cast<size_t>(t)] = a;
    low[static_cast<size_t>(t)].setMin(b);
    low[static_cast<size_t>(t)].setMin(c);
    high[static_cast<size_t>(t)] = a;
    high[static_cast<size_t>(t)].setMax(b);
    high[static_cast<size_t>(t)].setMax(c);
    btVector3 normal = (b - a).cross(c - a);
    const float area = normal.length();
    normal = area > 1e-8f ? normal / area : btVector3(0, 0, 0);
    plane[static_cast<size_t>(t)] = btVector4(normal.x(), normal.y(), normal.z(), normal.dot(a));
    Span& s = spans[static_cast<size_t>(t)];
    s.x0 = std::clamp(static_cast<int>((std::min({a.x(), b.x(), c.x()}) - minX) / cell), 0, nx - 1);
    s.x1 = std::clamp(static_cast<int>((std::max({a.x(), b.x(), c.x()}) - minX) / cell), 0, nx - 1);
    s.z0 = std::clamp(static_cast<int>((std::min({a.z(), b.z(), c.z()}) - minZ) / cell), 0, nz - 1);
    s.z1 = std::clamp(static_cast<int>((std::max({a.z(), b.z(), c.z()}) - minZ) / cell), 0, nz - 1);
    for (int z = s.z0; z <= s.z1; ++z)
      for (int x = s.x0; x <= s.x1; ++x) ++start[static_cast<size_t>(z * nx + x) + 1];
  }
  // Counts → where each cell's run begins; then the triangles go in, in increasing order within every cell.
  for (size_t i = 0; i < cellCount; ++i) start[i + 1] += start[i];
  cells.resize(static_cast<size_t>(start.back()));
  std::vector<int> fill(start.begin(), start.end() - 1);
  cellLow.assign(cellCount, BT_LARGE_FLOAT);
  cellHigh.assign(cellCount, -BT_LARGE_FLOAT);
  for (int t = 0; t < n; ++t) {
    const Span& s = spans[static_cast<size_t>(t)];
    const float bottom = low[static_cast<size_t>(t)].y(), top = high[static_cast<size_t>(t)].y();
    for (int z = s.z0; z <= s.z1; ++z)
      for (int x = s.x0; x <= s.x1; ++x) {
        const size_t i = static_cast<size_t>(z * nx + x);
        cells[static_cast<size_t>(fill[i]++)] = t;
        cellLow[i] = std::min(cellLow[i], bottom);
        cellHigh[i] = std::max(cellHigh[i], top);
      }
  }
  seen.assign(static_cast<size_t>(n), 0);
  query = 0;
}

}  // namespace engine

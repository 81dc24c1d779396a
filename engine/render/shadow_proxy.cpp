#include "engine/render/shadow_proxy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::render_detail {

namespace {
uint64_t CellKey(Vector3 p, float cell) {
  // 21 bits per axis: ±10 km at 1 cm, far beyond any mesh the game loads.
  auto axis = [cell](float v) { return static_cast<uint64_t>(static_cast<int64_t>(std::floor(v / cell)) & 0x1FFFFF); };
  return axis(p.x) | (axis(p.y) << 21) | (axis(p.z) << 42);
}
}  // namespace

MeshPtr MakeShadowProxy(const Mesh& mesh, float cell, float keep) {
  const auto& pos = mesh.vertices();
  const auto& tris = mesh.triangles();
  if (tris.empty() || !(cell > 0.0f)) return nullptr;
  // Each vertex goes to its grid cell; a cell's weld sits at the mean of its vertices.
  std::unordered_map<uint64_t, int> cellOf;
  std::vector<int> weldOf(pos.size());
  std::vector<Vector3> sum;
  std::vector<int> count;
  for (size_t i = 0; i < pos.size(); ++i) {
    auto [it, fresh] = cellOf.try_emplace(CellKey(pos[i], cell), static_cast<int>(sum.size()));
    if (fresh) {
      sum.push_back(Vector3::zero());
      count.push_back(0);
    }
    weldOf[i] = it->second;
    sum[static_cast<size_t>(it->second)] += pos[i];
    ++count[static_cast<size_t>(it->second)];
  }
  // Triangles whose corners fell into fewer than three cells vanish; one drawn from both sides is kept once
  // (the shadow pass draws both faces).
  std::vector<int> kept;
  std::unordered_set<uint64_t> seen;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    std::array<int, 3> c = {weldOf[static_cast<size_t>(tris[t])], weldOf[static_cast<size_t>(tris[t + 1])],
                            weldOf[static_cast<size_t>(tris[t + 2])]};
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;
    std::array<int, 3> sorted = c;
    std::sort(sorted.begin(), sorted.end());
    uint64_t key = (static_cast<uint64_t>(sorted[0]) << 42) ^ (static_cast<uint64_t>(sorted[1]) << 21) ^
                   static_cast<uint64_t>(sorted[2]);
    if (!seen.insert(key).second) continue;
    kept.insert(kept.end(), c.begin(), c.end());
  }
  if (static_cast<float>(kept.size()) > keep * static_cast<float>(tris.size())) return nullptr;
  std::vector<Vector3> welds(sum.size());
  for (size_t i = 0; i < welds.size(); ++i) welds[i] = sum[i] / static_cast<float>(count[i]);
  auto proxy = std::make_shared<Mesh>(mesh.name + " (shadow)");
  proxy->vertices(std::move(welds));
  proxy->triangles(std::move(kept));
  return proxy;
}

}  // namespace engine::render_detail

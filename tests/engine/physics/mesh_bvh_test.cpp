// The mesh tree made faster: for every kind of mesh the game collides with, the same bounds and the same tree, byte
// for byte, as Bullet's own builder makes.
#include "engine/physics/mesh_bvh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Soup {
  std::vector<btScalar> xyz;
  std::vector<int> triangles;
  int Vertex(float x, float y, float z) {
    xyz.insert(xyz.end(), {x, y, z});
    return static_cast<int>(xyz.size() / 3 - 1);
  }
  void Quad(int a, int b, int c, int d) { triangles.insert(triangles.end(), {a, b, c, a, c, d}); }
};

/// A road ribbon like a track piece: a climbing curve with a slab hanging under it and a rail on each side.
Soup Ribbon(int sections) {
  Soup s;
  int prev[6] = {};
  for (int i = 0; i <= sections; ++i) {
    const float a = 0.02f * static_cast<float>(i), r = 60.0f;
    const float cx = r * std::sin(a), cz = r * (1 - std::cos(a)), y = 0.15f * static_cast<float>(i);
    const float sx = std::cos(a), sz = std::sin(a);  // across the road
    const float w = 5.0f;
    int v[6] = {s.Vertex(cx - w * sz, y, cz + w * sx),           s.Vertex(cx + w * sz, y, cz - w * sx),
                s.Vertex(cx - w * sz, y - 1.6f, cz + w * sx),    s.Vertex(cx + w * sz, y - 1.6f, cz - w * sx),
                s.Vertex(cx - w * sz, y + 0.9f, cz + w * sx),    s.Vertex(cx + w * sz, y + 0.9f, cz - w * sx)};
    if (i > 0) {
      s.Quad(prev[0], v[0], v[1], prev[1]);  // road
      s.Quad(prev[2], prev[3], v[3], v[2]);  // slab bottom
      s.Quad(prev[0], prev[2], v[2], v[0]);  // slab sides
      s.Quad(prev[1], v[1], v[3], prev[3]);
      s.Quad(prev[0], v[0], v[4], prev[4]);  // rails
      s.Quad(prev[1], prev[5], v[5], v[1]);
    }
    std::memcpy(prev, v, sizeof v);
  }
  return s;
}

/// A flat square grid on y = 0 (every bound is thin along y and many middles tie), written with negative zeros.
Soup FlatGrid(int n) {
  Soup s;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) s.Vertex(x == 0 ? -0.0f : 2.0f * x, -0.0f, z == 0 ? -0.0f : 2.0f * z);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const int a = z * (n + 1) + x;
      s.Quad(a, a + n + 1, a + n + 2, a + 1);
    }
  return s;
}

Soup RandomSoup(int count, unsigned seed) {
  Soup s;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> at(-300, 300), near(-4, 4);
  for (int t = 0; t < count; ++t) {
    const float x = at(rng), y = at(rng) * 0.1f, z = at(rng);
    s.triangles.push_back(s.Vertex(x, y, z));
    s.triangles.push_back(s.Vertex(x + near(rng), y + near(rng), z + near(rng)));
    s.triangles.push_back(s.Vertex(x + near(rng), y + near(rng), z + near(rng)));
  }
  return s;
}

/// The same triangle many times over: every middle ties, so every split falls back to the middle of the range.
Soup Repeated(int count) {
  Soup s;
  const int a = s.Vertex(1, 2, 3), b = s.Vertex(4, 2, 3), c = s.Vertex(1, 2, 7);
  for (int t = 0; t < count; ++t) s.triangles.insert(s.triangles.end(), {a, b, c});
  return s;
}

/// A small soup plus vertices no triangle uses, far out on every side: they must not widen the bounds.
Soup WithUnusedVertices() {
  Soup s = RandomSoup(10, 7);
  for (float far : {-5000.0f, 5000.0f}) s.Vertex(far, far, far);
  return s;
}

std::vector<uint8_t> Bytes(const btQuantizedBvh& tree) {
  const unsigned size = tree.calculateSerializeBufferSize();
  std::vector<uint8_t> raw(size + 16, 0);
  void* aligned = raw.data() + (16 - reinterpret_cast<uintptr_t>(raw.data()) % 16) % 16;
  EXPECT_TRUE(tree.serialize(aligned, size, false));
  const uint8_t* p = static_cast<const uint8_t*>(aligned);
  return std::vector<uint8_t>(p, p + size);
}

std::string Bits(const btVector3& v) {
  uint32_t b[3];
  std::memcpy(b, v.m_floats, sizeof b);
  return std::to_string(b[0]) + " " + std::to_string(b[1]) + " " + std::to_string(b[2]);
}

/// Bullet's shape built Bullet's way beside the same mesh with our bounds and tree.
void ExpectBulletsTree(Soup s, const char* what) {
  btTriangleIndexVertexArray bulletMesh(static_cast<int>(s.triangles.size() / 3), s.triangles.data(), 3 * sizeof(int),
                                        static_cast<int>(s.xyz.size() / 3), s.xyz.data(), 3 * sizeof(btScalar));
  btBvhTriangleMeshShape bullet(&bulletMesh, true, true);

  btTriangleIndexVertexArray ourMesh(static_cast<int>(s.triangles.size() / 3), s.triangles.data(), 3 * sizeof(int),
                                     static_cast<int>(s.xyz.size() / 3), s.xyz.data(), 3 * sizeof(btScalar));
  btVector3 lo, hi;
  MeshBvh::Bounds(s.xyz, s.triangles, lo, hi);
  ourMesh.setPremadeAabb(lo, hi);
  btBvhTriangleMeshShape ours(&ourMesh, true, false);
  MeshBvh tree;
  tree.Build(ourMesh, ours.getLocalAabbMin(), ours.getLocalAabbMax());
  ours.setOptimizedBvh(&tree);

  EXPECT_EQ(Bits(ours.getLocalAabbMin()), Bits(bullet.getLocalAabbMin())) << what;
  EXPECT_EQ(Bits(ours.getLocalAabbMax()), Bits(bullet.getLocalAabbMax())) << what;
  const std::vector<uint8_t> a = Bytes(*ours.getOptimizedBvh()), b = Bytes(*bullet.getOptimizedBvh());
  ASSERT_EQ(a.size(), b.size()) << what;
  size_t first = 0;
  while (first < a.size() && a[first] == b[first]) ++first;
  EXPECT_EQ(first, a.size()) << what << ": the trees differ from byte " << first << " of " << a.size();
}

TEST(MeshBvhTest, SameBoundsAndTreeAsBulletsOwnBuilder) {
  ExpectBulletsTree(Ribbon(300), "a track piece (a climbing curve with slab and rails)");
  ExpectBulletsTree(Ribbon(4), "a short track piece, smaller than one subtree");
  ExpectBulletsTree(FlatGrid(40), "a flat grid of negative zeros");
  ExpectBulletsTree(RandomSoup(3000, 1), "scattered triangles");
  ExpectBulletsTree(Repeated(500), "one triangle 500 times");
  ExpectBulletsTree(Repeated(1), "a single triangle");
  ExpectBulletsTree(Repeated(2), "two triangles");
  ExpectBulletsTree(WithUnusedVertices(), "vertices no triangle uses");
}

}  // namespace
}  // namespace engine

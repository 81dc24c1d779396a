// The mountains of the snowy worlds: closed faceted ridges that face outwards (the renderer culls by winding),
// white above the snow line, rock below it and wooded at the foot, the same for the same seed; pines stand on their
// base.
#include "game/track/peak_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

using engine::Vector3;

// Every triangle's stored normal agrees with its winding, and it looks away from the vertical axis through `base`
// (or up): nothing shows its back to a camera outside.
void ExpectFacingOut(const MeshData& m, Vector3 base) {
  ASSERT_EQ(m.triangles.size() % 3, 0u);
  for (size_t t = 0; t < m.triangles.size(); t += 3) {
    const Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
    const Vector3 n = m.normals[m.triangles[t]];
    EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), n), 0.0f) << "triangle " << t / 3;
    Vector3 centre = (a + b + c) / 3.0f;
    Vector3 out{centre.x - base.x, 0, centre.z - base.z};
    EXPECT_GT(Vector3::Dot(n, out) + n.y, 0.0f) << "triangle " << t / 3;
  }
}

TEST(PeakMeshTest, APeakIsAnOutwardFacingConeWithASnowCap) {
  const Vector3 base{100, -140, 50};
  PeakStyle style;
  MeshData m;
  AddPeak(m, base, 90, 200, 7, style);
  ExpectFacingOut(m, base);
  EXPECT_LT(m.triangleCount(), 120) << "a low, faceted mountain";
  float top = -1e9f, foot = 1e9f;
  for (const Vector3& p : m.vertices) top = std::max(top, p.y), foot = std::min(foot, p.y);
  // One colour per facet, from the height of its middle: snow high up, wooded at the foot, rock between.
  int forest = 0;
  for (size_t t = 0; t < m.triangles.size(); t += 3) {
    const int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
    EXPECT_EQ(m.colors[a], m.colors[b]);
    EXPECT_EQ(m.colors[a], m.colors[c]);
    const float share = ((m.vertices[a].y + m.vertices[b].y + m.vertices[c].y) / 3 - base.y) / 200.0f;
    if (share > 0.65f) EXPECT_EQ(m.colors[a], style.snow) << "facet " << t / 3 << " at " << share;
    if (share < 0.4f) EXPECT_NE(m.colors[a], style.snow) << "facet " << t / 3 << " at " << share;
    if (share < style.treeLine) EXPECT_EQ(m.colors[a], style.forest) << "facet " << t / 3 << " at " << share;
    forest += m.colors[a] == style.forest;
  }
  EXPECT_GT(forest, 0);
  EXPECT_FLOAT_EQ(top, base.y + 200);
  EXPECT_FLOAT_EQ(foot, base.y);

  MeshData again, other;
  AddPeak(again, base, 90, 200, 7, style);
  AddPeak(other, base, 90, 200, 8, style);
  EXPECT_EQ(again.vertices, m.vertices) << "the same seed, the same mountain";
  EXPECT_NE(other.vertices, m.vertices) << "another seed, other ridges";
}

TEST(PeakMeshTest, APineStandsOnItsBase) {
  const Vector3 base{-20, -140, 5};
  MeshData m;
  AddPine(m, base, 20, engine::Color{0.2f, 0.42f, 0.38f, 1});
  ExpectFacingOut(m, base);
  float top = -1e9f, foot = 1e9f;
  for (const Vector3& p : m.vertices) top = std::max(top, p.y), foot = std::min(foot, p.y);
  EXPECT_FLOAT_EQ(foot, base.y);
  EXPECT_FLOAT_EQ(top, base.y + 20);
}

}  // namespace
}  // namespace game

// The navigation mesh: what counts as drivable, ways around what is not, and the cached tile.
#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// A flat square of ground `size` metres across at height y, facing up, split into cells; cells inside `hole`
// (x and z from the centre, half sizes) are left out.
struct Ground {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  void Square(float x0, float z0, float x1, float z1, float y = 0) {
    const int b = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
    // Facing up: Cross(b - a, c - a) points along +y.
    triangles.insert(triangles.end(), {b, b + 3, b + 2, b, b + 2, b + 1});
  }
};

// 60 m × 60 m with a 20 m × 40 m hole in the middle (a "U" of road around it, open towards −z... closed: a ring).
Ground Ring() {
  Ground g;
  g.Square(-30, -30, 30, -10);  // south band
  g.Square(-30, 10, 30, 30);    // north band
  g.Square(-30, -10, -10, 10);  // west band
  g.Square(10, -10, 30, 10);    // east band
  return g;
}

TEST(NavMeshTest, AWayAroundAHoleTurnsAtItsCorners) {
  Ground g = Ring();
  std::string error;
  auto mesh = NavMesh::Build(g.vertices, g.triangles, {}, &error);
  ASSERT_TRUE(mesh) << error;
  EXPECT_GT(mesh->polygonCount(), 0);
  // From the middle of the west band to the middle of the east band: straight across is the hole.
  auto corners = mesh->FindPath({-20, 0, 0}, {20, 0, 0});
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(corners.front().x, -20, 0.5f);
  EXPECT_NEAR(corners.back().x, 20, 0.5f);
  for (size_t i = 1; i + 1 < corners.size(); ++i) EXPECT_GT(std::fabs(corners[i].z), 10.0f) << "corner " << i;
}

TEST(NavMeshTest, KeepsTheAgentsRadiusFromTheEdges) {
  Ground g;
  g.Square(0, 0, 20, 20);
  NavMeshSettings s;
  s.agentRadius = 2.0f;
  auto mesh = NavMesh::Build(g.vertices, g.triangles, s, nullptr);
  ASSERT_TRUE(mesh);
  Vector3 p;
  ASSERT_TRUE(mesh->Nearest({0, 0, 10}, p));
  EXPECT_GE(p.x, 1.5f);
  ASSERT_TRUE(mesh->Nearest({10, 0, 10}, p));
  EXPECT_NEAR(p.x, 10, 0.2f);
}

TEST(NavMeshTest, NothingDrivableIsAnError) {
  struct Case {
    const char* what;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
  };
  const Case cases[] = {
      {"no triangles", {}, {}},
      {"a wall", {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}}, {0, 1, 2, 0, 2, 3}},
      // The same square as the ground above, facing down (a slab's underside).
      {"facing down", {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, {0, 1, 2, 0, 2, 3}},
      {"index out of range", {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}}, {0, 2, 3}},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(NavMesh::Build(c.vertices, c.triangles, {}, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(NavMeshTest, OffTheMeshThereIsNoWay) {
  Ground g = Ring();
  auto mesh = NavMesh::Build(g.vertices, g.triangles, {}, nullptr);
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->FindPath({-20, 40, 0}, {20, 0, 0}).empty());  // 40 m up in the air
  Vector3 p;
  EXPECT_FALSE(mesh->Nearest({0, 0, 0}, p, 2.0f));  // in the hole, more than 2 m from the road
}

TEST(NavMeshTest, TheTileReadsBackAsTheSameMesh) {
  Ground g = Ring();
  auto built = NavMesh::Build(g.vertices, g.triangles, {}, nullptr);
  ASSERT_TRUE(built);
  auto read = NavMesh::FromData(built->Data());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->polygonCount(), built->polygonCount());
  EXPECT_EQ(read->FindPath({-20, 0, 0}, {20, 0, 0}).size(), built->FindPath({-20, 0, 0}, {20, 0, 0}).size());
  std::vector<uint8_t> junk(built->Data().size(), 7);
  EXPECT_FALSE(NavMesh::FromData(junk));
  EXPECT_FALSE(NavMesh::FromData({}));
  // A cache file cut short keeps its header: its counts promise more bytes than there are, so it is refused.
  for (size_t keep : {built->Data().size() / 2, built->Data().size() - 4}) {
    SCOPED_TRACE(keep);
    std::vector<uint8_t> cut(built->Data().begin(), built->Data().begin() + static_cast<long>(keep));
    EXPECT_FALSE(NavMesh::FromData(cut));
  }
}

}  // namespace
}  // namespace engine

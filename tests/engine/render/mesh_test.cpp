// Meshes: the stock primitives (shape, orientation, bounds, index validity), normals from triangles, validation.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh.h"

namespace engine {
namespace {

struct PrimitiveCase {
  const char* name;
  Vector3 size;   // expected bounds size (centred on the origin)
  bool closed;    // encloses a volume
  float volume;   // expected volume when closed (within 6 %)
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, IsWellFormedFacesOutwardsAndHasItsSize) {
  const PrimitiveCase& c = GetParam();
  MeshPtr m = Mesh::Primitive(c.name);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Validate(), "");
  ASSERT_GT(m->triangleCount(), 0);
  ASSERT_EQ(m->normals().size(), m->vertices().size());
  ASSERT_EQ(m->uv().size(), m->vertices().size());

  for (const Vector3& n : m->normals()) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);

  const auto& v = m->vertices();
  const auto& n = m->normals();
  const auto& t = m->triangles();
  Vector3 areaSum;
  double volume = 0;
  int disagreeing = 0;
  for (size_t i = 0; i < t.size(); i += 3) {
    Vector3 a = v[t[i]], b = v[t[i + 1]], cc = v[t[i + 2]];
    Vector3 face = Vector3::Cross(b - a, cc - a);
    EXPECT_GT(face.magnitude(), 1e-7f) << "degenerate triangle " << i / 3;
    // The winding and the vertex normals must agree: that is what back-face culling and lighting both rely on.
    if (Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0) ++disagreeing;
    areaSum += face;
    volume += Vector3::Dot(a, Vector3::Cross(b, cc)) / 6.0;
  }
  EXPECT_EQ(disagreeing, 0);

  Bounds b = m->bounds();
  EXPECT_NEAR(b.center.x, 0, 1e-4f);
  EXPECT_NEAR(b.center.y, 0, 1e-4f);
  EXPECT_NEAR(b.center.z, 0, 1e-4f);
  EXPECT_NEAR(b.size().x, c.size.x, 1e-3f);
  EXPECT_NEAR(b.size().y, c.size.y, 1e-3f);
  EXPECT_NEAR(b.size().z, c.size.z, 1e-3f);

  if (c.closed) {
    // A closed surface: face vectors cancel out, and outward faces give a positive volume of the right size.
    EXPECT_NEAR(areaSum.magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(volume, c.volume, c.volume * 0.06);
  }
}

const float kPi = 3.14159265f;
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(PrimitiveCase{"box", {1, 1, 1}, true, 1.0f},
                      PrimitiveCase{"cylinder", {1, 2, 1}, true, kPi * 0.25f * 2.0f},
                      PrimitiveCase{"sphere", {1, 1, 1}, true, 4.0f / 3.0f * kPi * 0.125f},
                      PrimitiveCase{"plane", {10, 0, 10}, false, 0},
                      PrimitiveCase{"wedge", {1, 1, 1}, true, 0.5f},
                      PrimitiveCase{"quad", {1, 1, 0}, false, 0},
                      PrimitiveCase{"capsule", {1, 2, 1}, true, kPi * 0.25f * 1.0f + 4.0f / 3.0f * kPi * 0.125f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshPrimitives, FlatOnesFaceTheirDocumentedSide) {
  // The plane is ground (faces up); the quad faces a camera looking along +Z (faces -Z).
  for (const Vector3& n : Mesh::Primitive("plane")->normals()) EXPECT_EQ(n, Vector3::up());
  for (const Vector3& n : Mesh::Primitive("quad")->normals()) EXPECT_EQ(n, Vector3::back());
}

TEST(MeshPrimitives, WedgeSlopeRisesAlongForward) {
  MeshPtr w = Mesh::Primitive("wedge");
  // Every vertex at the front edge (z = -0.5) is at the bottom; the top is only reached at the back.
  for (const Vector3& p : w->vertices()) {
    if (std::fabs(p.z + 0.5f) < 1e-5f) {
      EXPECT_NEAR(p.y, -0.5f, 1e-5f);
    }
    if (std::fabs(p.y - 0.5f) < 1e-5f) {
      EXPECT_NEAR(p.z, 0.5f, 1e-5f);
    }
  }
}

TEST(MeshPrimitives, AreSharedAndUnknownNamesGiveNothing) {
  EXPECT_EQ(Mesh::Primitive("box"), Mesh::Primitive("box"));
  EXPECT_EQ(Mesh::Primitive("cube"), nullptr);
  EXPECT_FALSE(Mesh::IsPrimitiveName("cube"));
  for (const auto& name : Mesh::PrimitiveNames()) EXPECT_NE(Mesh::Primitive(name), nullptr) << name;
}

TEST(MeshNormals, FollowTheWindingAndAverageSharedVertices) {
  Mesh m;
  // Two triangles of a square in the XZ plane, wound to face up, and a third leaning over its edge.
  m.vertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {2, 1, 0}});
  m.triangles({0, 1, 2, 0, 2, 3, 3, 2, 4});
  m.RecalculateNormals();
  EXPECT_NEAR(m.normals()[0].y, 1.0f, 1e-5f);
  EXPECT_NEAR(m.normals()[1].y, 1.0f, 1e-5f);
  // Vertex 3 is shared with the leaning face: its normal leans too, but still points up.
  EXPECT_GT(m.normals()[3].y, 0.5f);
  EXPECT_LT(m.normals()[3].y, 0.999f);

  Mesh flipped;
  flipped.vertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}});
  flipped.triangles({0, 2, 1});
  flipped.RecalculateNormals();
  EXPECT_NEAR(flipped.normals()[0].y, -1.0f, 1e-5f);
}

TEST(MeshValidate, NamesWhatIsWrong) {
  struct Case {
    const char* what;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    size_t normals;
    const char* expected;  // fragment of the message; empty for a valid mesh
  };
  std::vector<Case> cases{
      {"valid", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, 3, ""},
      {"index out of range", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}, 3, "uses vertex 3 of 3"},
      {"negative index", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, -1, 2}, 3, "uses vertex -1"},
      {"not a multiple of 3", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}, 3, "not a multiple of 3"},
      {"normals short", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, 2, "2 normals for 3 vertices"},
  };
  for (const Case& c : cases) {
    Mesh m;
    m.vertices(c.vertices);
    m.triangles(c.triangles);
    m.normals(std::vector<Vector3>(c.normals, Vector3::up()));
    std::string why = m.Validate();
    if (std::string(c.expected).empty()) EXPECT_EQ(why, "") << c.what;
    else EXPECT_NE(why.find(c.expected), std::string::npos) << c.what << ": " << why;
  }
}

TEST(MeshEdit, BumpsTheVersionAndRecomputesBoundsWithoutReallocating) {
  Mesh m;
  {
    Mesh::Streams s = m.BeginEdit();
    s.vertices.reserve(64);
    s.vertices.assign({{0, 0, 0}, {2, 0, 0}, {0, 4, 0}});
    s.triangles.assign({0, 1, 2});
  }
  uint64_t before = m.version();
  const Vector3* storage = m.vertices().data();
  m.EndEdit();
  EXPECT_GT(m.version(), before);
  EXPECT_EQ(m.bounds().size(), Vector3(2, 4, 0));

  Mesh::Streams s = m.BeginEdit();
  s.vertices.resize(2);
  s.vertices[1] = {-1, 0, 0};
  m.EndEdit();
  EXPECT_EQ(m.vertices().data(), storage);  // the buffer was reused
  EXPECT_EQ(m.bounds().min(), Vector3(-1, 0, 0));
}

TEST(BoundsMath, TransformedBoxHoldsTheRotatedCorners) {
  Bounds unit(Vector3::zero(), Vector3::one());
  Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 45, 0), {2, 1, 1});
  Bounds b = unit.Transformed(m);
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) {
        Vector3 p = m.MultiplyPoint3x4({x, y, z});
        Vector3 slack = b.extents + Vector3{1e-4f, 1e-4f, 1e-4f};
        Bounds loose;
        loose.center = b.center;
        loose.extents = slack;
        EXPECT_TRUE(loose.Contains(p));
      }
  EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
  // Rotating a 2 × 1 box by 45° makes its box (2 + 1)/√2 wide on both axes.
  EXPECT_NEAR(b.size().x, 3.0f / std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(b.size().z, 3.0f / std::sqrt(2.0f), 1e-3f);
}

}  // namespace
}  // namespace engine

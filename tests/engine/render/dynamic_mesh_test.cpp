// Dynamic meshes: the ring of quads, strips joined edge to edge, and the once-per-frame rebuild.
#include <gtest/gtest.h>

#include "engine/render/dynamic_mesh.h"
#include "engine/render/mesh_filter.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

class DynamicMeshTest : public RenderFixture {
 protected:
  DynamicMesh* Make(int maxQuads) {
    GameObject* g = GameObject::Create("Marks");
    g->SetActive(false);
    auto* d = g->AddComponent<DynamicMesh>();
    d->maxQuads = maxQuads;
    g->SetActive(true);
    return d;
  }
  /// A unit quad on the ground at x = i, facing up.
  static int AddGroundQuad(DynamicMesh* d, float i, float alpha = 1) {
    return d->AddQuad({i, 0, 0}, {i, 0, 1}, {i + 1, 0, 1}, {i + 1, 0, 0}, Color(0, 0, 0, alpha));
  }
};

TEST_F(DynamicMeshTest, ShowsItsMeshThroughAMeshFilter) {
  DynamicMesh* d = Make(8);
  MeshFilter* f = d->GetComponent<MeshFilter>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->sharedMesh(), d->mesh());
  EXPECT_TRUE(d->mesh()->dynamic);
}

TEST_F(DynamicMeshTest, RebuildsAtTheEndOfAFrameOnlyWhenSomethingWasAdded) {
  DynamicMesh* d = Make(8);
  Frame();
  uint64_t v0 = d->mesh()->version();
  Frame();
  EXPECT_EQ(d->mesh()->version(), v0);  // nothing new: no rebuild
  AddGroundQuad(d, 0);
  AddGroundQuad(d, 1);
  EXPECT_EQ(d->mesh()->vertexCount(), 0);  // not before the end of the frame
  Frame();
  EXPECT_EQ(d->mesh()->version(), v0 + 1);  // two additions, one rebuild
  EXPECT_EQ(d->mesh()->vertexCount(), 8);
  EXPECT_EQ(d->mesh()->triangleCount(), 4);
  EXPECT_EQ(d->mesh()->Validate(), "");
  EXPECT_EQ(d->mesh()->bounds().size(), Vector3(2, 0, 1));
}

TEST_F(DynamicMeshTest, RingOverwritesTheOldestQuadsWithoutGrowing) {
  DynamicMesh* d = Make(4);
  for (int i = 0; i < 4; ++i) AddGroundQuad(d, static_cast<float>(i), 0.25f * (i + 1));
  Frame();
  const Vector3* storage = d->mesh()->vertices().data();
  size_t capacity = d->mesh()->vertices().capacity();
  struct Step {
    int add;            // quads added this frame (continuing the x sequence)
    int expectQuads;    // quads in the mesh afterwards
    float oldestX;      // x of the first vertex of the oldest quad
  };
  const Step steps[] = {{0, 4, 0}, {1, 4, 1}, {2, 4, 3}, {9, 4, 12}};
  int next = 4;
  for (const Step& s : steps) {
    for (int k = 0; k < s.add; ++k) AddGroundQuad(d, static_cast<float>(next++));
    Frame();
    EXPECT_EQ(d->quadCount(), s.expectQuads);
    ASSERT_EQ(d->mesh()->vertexCount(), 4 * s.expectQuads);
    EXPECT_FLOAT_EQ(d->mesh()->vertices()[0].x, s.oldestX);
    // Newest last.
    EXPECT_FLOAT_EQ(d->mesh()->vertices()[4 * (s.expectQuads - 1)].x, static_cast<float>(next - 1));
  }
  EXPECT_EQ(d->totalQuads(), next);
  EXPECT_EQ(d->mesh()->vertices().data(), storage);  // the same buffers, frame after frame
  EXPECT_EQ(d->mesh()->vertices().capacity(), capacity);
}

TEST_F(DynamicMeshTest, StripsJoinEdgesAndTheFirstEdgeAddsNoQuad) {
  DynamicMesh* d = Make(16);
  int h = d->AddStripEdge(-1, {-0.5f, 0, 0}, {0.5f, 0, 0}, Color(0, 0, 0, 0.2f));
  EXPECT_EQ(d->totalQuads(), 0);
  h = d->AddStripEdge(h, {-0.5f, 0, 1}, {0.5f, 0, 1}, Color(0, 0, 0, 0.8f));
  EXPECT_EQ(d->totalQuads(), 1);
  h = d->AddStripEdge(h, {-0.5f, 0, 2}, {0.5f, 0, 2}, Color(0, 0, 0, 0.8f));
  // A new strip elsewhere starts without joining the first one.
  int other = d->AddStripEdge(-1, {5, 0, 0}, {6, 0, 0}, Color::black());
  EXPECT_EQ(d->totalQuads(), 2);
  d->AddStripEdge(other, {5, 0, 1}, {6, 0, 1}, Color::black());
  EXPECT_EQ(d->totalQuads(), 3);
  Frame();

  const Mesh& m = *d->mesh();
  ASSERT_EQ(m.triangleCount(), 6);
  // Every quad faces the strip's normal (up), and alpha follows the edges it joins.
  for (int t = 0; t < m.triangleCount(); ++t) {
    Vector3 a = m.vertices()[m.triangles()[3 * t]], b = m.vertices()[m.triangles()[3 * t + 1]],
            c = m.vertices()[m.triangles()[3 * t + 2]];
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0) << "triangle " << t;
  }
  float alphas[4];
  for (int k = 0; k < 4; ++k) alphas[k] = m.colors()[k].a;
  std::sort(alphas, alphas + 4);
  EXPECT_FLOAT_EQ(alphas[0], 0.2f);
  EXPECT_FLOAT_EQ(alphas[3], 0.8f);
}

TEST_F(DynamicMeshTest, AnEdgeWhosePredecessorWasOverwrittenStartsAfresh) {
  DynamicMesh* d = Make(2);
  int first = d->AddStripEdge(-1, {0, 0, 0}, {1, 0, 0}, Color::black());
  d->AddStripEdge(-1, {0, 0, 5}, {1, 0, 5}, Color::black());
  d->AddStripEdge(-1, {0, 0, 9}, {1, 0, 9}, Color::black());  // the ring of two edges has dropped `first`
  d->AddStripEdge(first, {0, 0, 1}, {1, 0, 1}, Color::black());
  EXPECT_EQ(d->totalQuads(), 0);
}

TEST_F(DynamicMeshTest, ClearEmptiesTheMeshAtTheNextRebuild) {
  DynamicMesh* d = Make(8);
  AddGroundQuad(d, 0);
  Frame();
  ASSERT_EQ(d->mesh()->triangleCount(), 2);
  d->Clear();
  Frame();
  EXPECT_EQ(d->mesh()->triangleCount(), 0);
  EXPECT_EQ(d->quadCount(), 0);
}

}  // namespace
}  // namespace engine

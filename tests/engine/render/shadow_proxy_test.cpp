// Coarse stand-ins in the shadow maps: a detailed mesh loses most of its triangles but keeps its outline to within
// the grid; a coarse one is drawn as it is.
#include "engine/render/shadow_proxy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/gltf_model.h"
#include "engine/core/core.h"

namespace engine::render_detail {
namespace {

/// How far the proxy's outline strays from the original's: the largest gap between their bounds on any side.
float BoundsGap(const Mesh& a, const Mesh& b) {
  Vector3 lo = a.bounds().min() - b.bounds().min(), hi = a.bounds().max() - b.bounds().max();
  return std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.y),
                   std::fabs(hi.z)});
}

TEST(ShadowProxy, ADetailedBallKeepsItsShapeWithAFractionOfItsTriangles) {
  const float cell = 0.06f;
  MeshPtr ball = Mesh::CreateSphere(96, 64, 0.5f);
  MeshPtr proxy = MakeShadowProxy(*ball, cell);
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->Validate(), "");
  EXPECT_LT(proxy->triangleCount(), ball->triangleCount() / 3);
  EXPECT_GT(proxy->triangleCount(), 100) << "still a ball, not a few slivers";
  // Every weld is the mean of vertices of one cell, so it lies within the cell's diagonal of the surface.
  for (const Vector3& p : proxy->vertices()) EXPECT_NEAR(p.magnitude(), 0.5f, cell * std::sqrt(3.0f));
  EXPECT_LT(BoundsGap(*ball, *proxy), cell);
}

TEST(ShadowProxy, MeshesThatAreCoarseAlreadyOrCannotBeWeldedGetNone) {
  struct Case {
    const char* what;
    MeshPtr mesh;
    float cell;
  };
  const Case cases[] = {
      {"a box", Mesh::CreateBox(), 0.06f},
      {"a coarse ball", Mesh::CreateSphere(8, 6), 0.06f},
      {"an empty mesh", std::make_shared<Mesh>("empty"), 0.06f},
      {"no grid", Mesh::CreateSphere(96, 64), 0.0f},
      {"a grid that is not a number", Mesh::CreateSphere(96, 64), std::nanf("")},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeShadowProxy(*c.mesh, c.cell), nullptr) << c.what;
}

TEST(ShadowProxy, TheShippedCarsCastWithFewerTrianglesAndTheSameOutline) {
  Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  for (int car = 1; car <= 5; ++car) {
    std::string path = "Cars/Models/Car" + std::to_string(car), error;
    auto model = GltfModel::Load(path, &error);
    ASSERT_NE(model, nullptr) << error;
    int before = 0, after = 0;
    for (const ModelPart& part : model->parts) {
      before += part.mesh->triangleCount();
      MeshPtr proxy = MakeShadowProxy(*part.mesh, 0.06f);
      after += proxy ? proxy->triangleCount() : part.mesh->triangleCount();
      if (proxy) {
        EXPECT_LT(BoundsGap(*part.mesh, *proxy), 0.06f) << path << " " << part.node;
      }
    }
    EXPECT_LT(after, before * 9 / 10) << path;
  }
}

}  // namespace
}  // namespace engine::render_detail

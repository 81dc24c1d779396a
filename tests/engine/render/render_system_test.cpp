// The 3D pass's frame under a private Xvfb with Mesa's software renderer: cameras a full-screen picture of the UI
// hides are not drawn, and the warm-up a loading screen runs leaves the first real frame drawing what it would have.
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/window.h"
#include "tests/engine/render/xvfb_suite.h"

namespace engine {
namespace {

/// Stands in for the UI: drawn after the 3D pass, it says whether it hides the whole screen.
struct Cover : RuntimeSystem {
  bool hides = false;
  int order() const override { return 100; }
  bool HidesScreen() override { return hides; }
};

class RenderSystemTest : public testing::XvfbSuite<320, 180> {
 protected:
  void SetUp() override {
    XvfbSuite::SetUp();
    if (IsSkipped()) return;
    std::string error;
    window_ = Window::Open(320, 180, "Vaulter render test", &error);
    ASSERT_NE(window_, nullptr) << error;
    rt_ = std::make_unique<Runtime>();
  }
  void TearDown() override {
    rt_.reset();
    window_.reset();
  }
  /// A sunlit sky-cleared camera looking at a lit box: shadows, opaque meshes and the sky all have work.
  void Stage() {
    GameObject* camObj = GameObject::Create("Camera");
    camObj->transform().position({0, 1, -6});
    camObj->AddComponent<Camera>()->clearFlags = CameraClearFlags::Skybox;
    GameObject::Create("Environment")->AddComponent<RenderSettings>()->fog = false;
    GameObject::Create("Sun")->AddComponent<Light>()->transform().eulerAngles({50, 30, 0});
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<MeshFilter>()->mesh = "box";
    box->AddComponent<MeshRenderer>();
  }
  /// Draws a frame; the colour of the centre pixel, packed as 0xRRGGBB.
  uint32_t Frame() {
    window_->PollEvents();
    rt_->RunFrame(1.0 / 60.0);
    uint8_t px[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(160, 90, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    window_->Present();
    return (uint32_t{px[0]} << 16) | (uint32_t{px[1]} << 8) | px[2];
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Runtime> rt_;
};

TEST_F(RenderSystemTest, CamerasTheUiHidesAreNotDrawnUntilTheyShowAgain) {
  RenderSystem& rs = rt_->System<RenderSystem>();
  Cover& cover = rt_->System<Cover>();
  Stage();
  Frame();
  EXPECT_EQ(rs.stats().cameras, 1);
  EXPECT_GT(rs.stats().meshesDrawn, 0);

  cover.hides = true;
  Frame();
  EXPECT_EQ(rs.stats().cameras, 0);
  EXPECT_EQ(rs.stats().camerasHidden, 1);
  EXPECT_EQ(rs.stats().meshesDrawn, 0);
  EXPECT_EQ(rs.stats().shadowCasters, 0) << "no shadow map for a view nobody sees";

  cover.hides = false;
  Frame();
  EXPECT_EQ(rs.stats().cameras, 1) << "the picture went: the view is drawn again";
  EXPECT_EQ(rs.stats().camerasHidden, 0);
}

TEST_F(RenderSystemTest, AWarmedUpRendererDrawsItsFirstFrameAsAColdOneDoes) {
  // The frame a cold renderer draws first, for comparison.
  uint32_t cold = 0;
  {
    auto& rs = rt_->System<RenderSystem>();
    Stage();
    cold = Frame();
    EXPECT_EQ(rs.stats().skyBakes, 1);
  }
  rt_.reset();
  rt_ = std::make_unique<Runtime>();
  RenderSystem& rs = rt_->System<RenderSystem>();
  int pieces = 1;
  while (rs.WarmUp()) ++pieces;
  EXPECT_EQ(pieces, 3) << "programs, shadow maps, sky";
  EXPECT_FALSE(rs.WarmUp()) << "done once";
  Stage();
  EXPECT_EQ(Frame(), cold) << "the sky baked ahead for another look must not stand in for this one";
  EXPECT_EQ(rs.stats().skyBakes, 1);
  EXPECT_GT(rs.stats().shadowCasters, 0);
}

TEST_F(RenderSystemTest, DetailedCastersGoIntoTheShadowMapsWeldedAndABigFrameIsHandedOverInPieces) {
  RenderSystem& rs = rt_->System<RenderSystem>();
  Stage();
  // A light frame is handed over twice: once its opaque meshes are queued, and at the end of the camera.
  Frame();
  EXPECT_EQ(rs.stats().handOffs, 2) << "the opaque meshes go to the workers before the rest is queued";
  // A finely made ball beside the box: 12,288 triangles in colour, far fewer in the shadow map.
  MeshPtr detailed = Mesh::CreateSphere(96, 64);
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().position({1.5f, 0, 0});
  ball->AddComponent<MeshFilter>()->SetMesh(detailed);
  ball->AddComponent<MeshRenderer>();
  Frame();
  EXPECT_GE(rs.stats().triangles, detailed->triangleCount());
  EXPECT_GT(rs.stats().shadowTriangles, 0);
  EXPECT_LT(rs.stats().shadowTriangles, detailed->triangleCount() / 3);
  // More than a hand-off's worth of triangles in the opaque pass, then the end of the camera's drawing.
  EXPECT_GE(rs.stats().handOffs, 2) << "llvmpipe's workers get the opaque meshes before the frame ends";
}

TEST_F(RenderSystemTest, SmallMeshesOfOneMaterialAreDrawnTogetherWhateverTheirMesh) {
  RenderSystem& rs = rt_->System<RenderSystem>();
  Stage();  // one box in front of the camera
  auto add = [](const char* name, MeshPtr mesh, Vector3 at, bool doubleSided) {
    GameObject* g = GameObject::Create(name);
    g->transform().position(at);
    g->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    g->AddComponent<MeshRenderer>()->material.doubleSided = doubleSided;
  };
  add("Wide box", Mesh::CreateBox({2, 0.5f, 1}), {-1.5f, 0, 1}, false);
  add("Tall box", Mesh::CreateBox({0.5f, 2, 0.5f}), {1.5f, 0, 1}, false);
  add("Open box", Mesh::CreateBox({0.5f, 0.5f, 0.5f}), {0, 1.2f, 1}, true);
  Frame();
  EXPECT_EQ(rs.stats().meshesDrawn, 4);
  EXPECT_EQ(rs.stats().drawCalls, 2) << "three boxes of three meshes in one draw, the double-sided one apart";
  EXPECT_EQ(rs.stats().shadowDrawCalls, 1) << "small casters all go into the shadow maps' merged draw";
}

TEST(RenderSystemWithoutWindowTest, WarmingUpWithoutAGlContextDoesNothing) {
  Runtime rt;
  EXPECT_FALSE(rt.System<RenderSystem>().WarmUp());
}

}  // namespace
}  // namespace engine

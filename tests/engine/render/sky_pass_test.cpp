// The sky and the far scenery under a private Xvfb with Mesa's software renderer: the sky baked into its cube map
// shows the panorama the right way round in every direction, is baked once per look, puts the sun where the light
// shines from and hides it behind clouds; far scenery (vertex-lit materials) draws in its own pass, fogged, behind
// what stands in front of it and in front of the sky.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cmath>
#include <filesystem>
#include <array>
#include <functional>
#include <memory>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/image_io.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "tests/engine/render/xvfb_session.h"

namespace engine {
namespace {

struct Rgb {
  int r, g, b;
};

// The panorama's direction of a pixel, as the renderer maps it: u = atan2(z, x) / 2π + ½, the top row straight up.
Vector3 PanoramaDirection(float u, float v) {
  float az = (u - 0.5f) * 6.2831853f, el = (v - 0.5f) * 3.1415927f;  // v = 1 at the top
  return {std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az)};
}

// A panorama whose colour tells the direction: red along x, green along z, blue upwards. Any face of the cube
// turned or mirrored shows the wrong colour away from its centre.
Rgb DirectionColour(Vector3 d) {
  auto c = [](float v) { return static_cast<int>(std::lround(255.0f * (0.5f + 0.5f * v))); };
  return {c(d.x), c(d.z), c(d.y)};
}

class SkyPassTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    xvfb_ = testing::XvfbSession::Start(320, 180, &why_).release();
    if (xvfb_) xvfb_->UseInThisProcess();
    // Test pictures in an asset folder of their own.
    root_ = (std::filesystem::temp_directory_path() / ("vaulter-sky-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(root_ + "/Sky");
    WritePanorama("directions", [](Vector3 d) {
      Rgb c = DirectionColour(d);
      return std::array<uint8_t, 4>{uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255};
    });
    WritePanorama("clear", [](Vector3) { return std::array<uint8_t, 4>{30, 50, 110, 255}; });
    WritePanorama("overcast", [](Vector3) { return std::array<uint8_t, 4>{30, 50, 110, 0}; });
  }
  static void TearDownTestSuite() {
    delete xvfb_;
    xvfb_ = nullptr;
    std::filesystem::remove_all(root_);
  }
  static void WritePanorama(const std::string& name, const std::function<std::array<uint8_t, 4>(Vector3)>& at) {
    Image img;
    img.width = 256;
    img.height = 128;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        auto px = at(PanoramaDirection((x + 0.5f) / img.width, 1.0f - (y + 0.5f) / img.height));
        std::copy(px.begin(), px.end(), &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4]);
      }
    std::string error;
    ASSERT_TRUE(WritePng(root_ + "/Sky/" + name + ".png", img, &error)) << error;
  }
  void SetUp() override {
    if (!xvfb_) GTEST_SKIP() << why_;
    Resources::SetAssetRoot(root_);
    std::string error;
    window_ = Window::Open(320, 180, "Vaulter sky test", &error);
    ASSERT_NE(window_, nullptr) << error;
    rt_ = std::make_unique<Runtime>();
    rs_ = &rt_->System<RenderSystem>();
    GameObject* camObj = GameObject::Create("Camera");
    cam_ = camObj->AddComponent<Camera>();
    settings_ = GameObject::Create("Environment")->AddComponent<RenderSettings>();
    settings_->fog = false;
  }
  void TearDown() override {
    rt_.reset();
    window_.reset();
    Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  }
  /// Draws a frame and reads the 3 × 3 pixels at the centre of it.
  Rgb Frame() {
    window_->PollEvents();
    rt_->RunFrame(1.0 / 60.0);
    uint8_t px[9 * 4];
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(160 - 1, 90 - 1, 3, 3, GL_RGBA, GL_UNSIGNED_BYTE, px);
    window_->Present();
    Rgb sum{0, 0, 0};
    for (int i = 0; i < 9; ++i) sum.r += px[i * 4], sum.g += px[i * 4 + 1], sum.b += px[i * 4 + 2];
    return {sum.r / 9, sum.g / 9, sum.b / 9};
  }
  void Look(Vector3 euler) { cam_->transform().eulerAngles(euler); }

  static testing::XvfbSession* xvfb_;
  static std::string why_, root_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Runtime> rt_;
  RenderSystem* rs_ = nullptr;
  Camera* cam_ = nullptr;
  RenderSettings* settings_ = nullptr;
};
testing::XvfbSession* SkyPassTest::xvfb_ = nullptr;
std::string SkyPassTest::why_, SkyPassTest::root_;

void ExpectNear(Rgb got, Rgb want, int tolerance) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
}

TEST_F(SkyPassTest, ThePanoramaShowsTheRightWayRoundInEveryDirection) {
  settings_->SetSky("Sky/directions");
  // Round the horizon, up and down, and in between: into every face of the cube, off their centres too.
  const Vector3 views[] = {{0, 0, 0},    {0, 90, 0},    {0, 180, 0},  {0, 270, 0},  {-90, 0, 0},   {90, 0, 0},
                           {-25, 60, 0}, {30, 200, 0},  {-60, 300, 0}, {70, 10, 0},  {-35, 135, 0}, {15, 330, 0}};
  for (Vector3 e : views) {
    SCOPED_TRACE(::testing::Message() << "looking " << e.x << ", " << e.y);
    Look(e);
    ExpectNear(Frame(), DirectionColour(cam_->transform().forward()), 8);
  }
}

TEST_F(SkyPassTest, TheSkyIsBakedOnceAndAgainOnlyWhenTheLookChanges) {
  settings_->SetSky("Sky/directions");
  Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->transform().eulerAngles({40, 30, 0});
  Frame();
  EXPECT_EQ(rs_->stats().skyBakes, 1);
  for (int i = 0; i < 3; ++i) {
    Look({0, 30.0f * i, 0});  // turning the camera needs no new bake
    Frame();
    EXPECT_EQ(rs_->stats().skyBakes, 0);
  }
  sun->transform().eulerAngles({20, 30, 0});
  Frame();
  EXPECT_EQ(rs_->stats().skyBakes, 1) << "the sun moved";
  settings_->SetSky(Color::FromHex("#3f86e0"), Color::FromHex("#d4e7f6"), Color::FromHex("#a4bcd2"));
  Frame();
  EXPECT_EQ(rs_->stats().skyBakes, 1) << "the sky changed";
  settings_->fog = true;
  Frame();
  EXPECT_EQ(rs_->stats().skyBakes, 1) << "the haze came";
  Frame();
  EXPECT_EQ(rs_->stats().skyBakes, 0);
}

TEST_F(SkyPassTest, TheSunShinesFromTheLightAndHidesBehindClouds) {
  Look({-20, 0, 0});
  Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->transform().eulerAngles({20, 180, 0});  // shining towards the camera: the sun stands where it looks
  auto luma = [](Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; };
  settings_->SetSky("Sky/clear");
  const double clear = luma(Frame());
  settings_->SetSky("Sky/overcast");
  const double overcast = luma(Frame());
  Look({-20, 90, 0});  // away from the sun
  const double away = luma(Frame());
  EXPECT_GT(clear, 230) << "the sun's disc";
  EXPECT_LT(overcast, clear - 60) << "the disc behind a cloud";
  EXPECT_LT(away, overcast - 20) << "only the glow is left behind a cloud, and none away from the sun";
}

TEST_F(SkyPassTest, FarSceneryDrawsFoggedBehindTheRoadAndInFrontOfTheSky) {
  settings_->SetSky("Sky/clear");
  settings_->fog = true;
  settings_->fogColor = Color::FromHex("#e0e8f0");
  settings_->fogStart = 40;
  settings_->fogEnd = 200;
  Look({0, 0, 0});
  auto box = [&](const char* name, Vector3 at, float size, Color colour, bool vertexLit) {
    GameObject* g = GameObject::Create(name);
    g->transform().position(at);
    g->transform().localScale({size, size, size});
    g->AddComponent<MeshFilter>()->mesh = "box";
    auto* r = g->AddComponent<MeshRenderer>();
    r->material.color = colour;
    r->material.unlit = true;
    r->material.vertexLit = vertexLit;
    r->material.castShadows = false;
    return g;
  };
  GameObject* near = box("Near", {0, 0, 12}, 4, Color::FromHex("#e02020"), true);
  Rgb nearColour = Frame();
  ExpectNear(nearColour, {224, 32, 32}, 8);
  EXPECT_EQ(rs_->stats().sceneryDrawCalls, 1);

  // Far off in the fog it takes the fog's colour.
  near->transform().position({0, 0, 400});
  near->transform().localScale({60, 60, 60});
  ExpectNear(Frame(), {224, 232, 240}, 8);

  // A road piece in front hides it, whatever order they come in.
  box("Road", {0, 0, 10}, 2, Color::FromHex("#303030"), false);
  ExpectNear(Frame(), {48, 48, 48}, 8);
  EXPECT_EQ(rs_->stats().sceneryDrawCalls, 1);
}

}  // namespace
}  // namespace engine

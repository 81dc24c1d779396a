// The window under a private Xvfb with Mesa's software renderer: the gallery's 3D world renders lit, with shadows,
// the 3D pass leaves GL state as documented, screenshots are real pictures, and (when the app is built) the
// `vaulter --scene Gallery --screenshot` picture is not blank.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/core.h"
#include "engine/render/image_io.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "tests/engine/render/xvfb_suite.h"

namespace engine {
namespace {

struct RegionStats {
  double meanLuma = 0;
  double varianceLuma = 0;
  size_t distinctColours = 0;
  double saturatedFraction = 0;  // pixels of strong colour (lit toy colours, not fog or grey)
};

/// Luminance statistics of a rectangle given in fractions of the picture (x0, y0 from the top-left).
RegionStats Measure(const Image& img, float x0, float y0, float x1, float y1) {
  RegionStats s;
  std::set<uint32_t> colours;
  double sum = 0, sum2 = 0;
  size_t n = 0, saturated = 0;
  int ax = static_cast<int>(x0 * img.width), bx = static_cast<int>(x1 * img.width);
  int ay = static_cast<int>(y0 * img.height), by = static_cast<int>(y1 * img.height);
  for (int y = ay; y < by; ++y)
    for (int x = ax; x < bx; ++x) {
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
      sum += l;
      sum2 += l * l;
      ++n;
      int mx = std::max({p[0], p[1], p[2]}), mn = std::min({p[0], p[1], p[2]});
      if (mx > 80 && mx - mn > 0.45 * mx) ++saturated;
      if (colours.size() < 100000) colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
  if (n) {
    s.meanLuma = sum / n;
    s.varianceLuma = sum2 / n - s.meanLuma * s.meanLuma;
    s.saturatedFraction = static_cast<double>(saturated) / static_cast<double>(n);
  }
  s.distinctColours = colours.size();
  return s;
}

std::string TempFile(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("vaulter-window-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

class WindowTest : public testing::XvfbSuite<1280, 720> {};

/// Renders the gallery's 3D world for `frames` frames and returns the screenshot of the last one.
Image RenderGallery(Window& window, Runtime& rt, int frames, bool sunOn, const std::string& shotPath) {
  GameObject* world = Instantiate(Resources::Load("Gallery/World3D"));
  EXPECT_NE(world, nullptr) << "assets/Gallery/World3D.json did not load";
  if (!world) return {};
  if (!sunOn)
    for (Light* l : world->GetComponentsInChildren<Light>()) l->enabled(false);
  for (int i = 0; i < frames; ++i) {
    window.PollEvents();
    rt.RunFrame(1.0 / 60.0);
    if (i == frames - 1) {
      EXPECT_TRUE(window.SaveScreenshot(shotPath));
    }
    window.Present();
  }
  Destroy(world);
  rt.RunFrame(1.0 / 60.0);
  Image img;
  std::string error;
  EXPECT_TRUE(LoadPng(shotPath, &img, &error)) << error;
  return img;
}

TEST_F(WindowTest, GalleryWorldRendersLit) {
  std::string error;
  auto window = Window::Open(1280, 720, "Vaulter test", &error);
  ASSERT_NE(window, nullptr) << "no window under Xvfb: " << error;
  EXPECT_EQ(window->size(), Vector2(1280, 720));
  window->SetVsync(false);
  Runtime rt;
  RenderSystem& rs = rt.System<RenderSystem>();

  std::string litPath = TempFile("lit.png"), darkPath = TempFile("dark.png");
  Image lit = RenderGallery(*window, rt, 30, true, litPath);
  ASSERT_FALSE(lit.empty());
  EXPECT_TRUE(rs.ok());
  EXPECT_EQ(lit.width, 1280);
  EXPECT_EQ(lit.height, 720);

  // The whole picture is a real picture: many colours, no flat fill.
  RegionStats whole = Measure(lit, 0, 0, 1, 1);
  EXPECT_GT(whole.distinctColours, 2000u);
  EXPECT_GT(whole.varianceLuma, 100.0);
  // The ground and objects (lower middle of the view) are lit: brighter than the same view without the sun.
  Image dark = RenderGallery(*window, rt, 3, false, darkPath);
  ASSERT_FALSE(dark.empty());
  RegionStats litGround = Measure(lit, 0.3f, 0.55f, 0.7f, 0.95f);
  RegionStats darkGround = Measure(dark, 0.3f, 0.55f, 0.7f, 0.95f);
  EXPECT_GT(litGround.meanLuma, 60.0);
  EXPECT_GT(litGround.meanLuma, darkGround.meanLuma + 25.0)
      << "lit " << litGround.meanLuma << " vs no sun " << darkGround.meanLuma;
  EXPECT_GT(litGround.varianceLuma, 50.0);  // shapes, shading and shadows, not one flat colour
  EXPECT_GT(Measure(lit, 0.25f, 0.2f, 0.75f, 0.7f).saturatedFraction, 0.15);

  if (const char* keep = std::getenv("VAULTER_KEEP_SCREENSHOT")) std::filesystem::copy_file(
      litPath, keep, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(litPath);
  std::filesystem::remove(darkPath);
}

/// What the 3D pass leaves for the UI, as render_system.h promises.
void ExpectCleanGlState() {
  GLint program = -1, vao = -1, buffer = -1, fbo = -1, texture = -1, front = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glGetIntegerv(GL_FRONT_FACE, &front);
  EXPECT_EQ(program, 0);
  EXPECT_EQ(vao, 0);
  EXPECT_EQ(buffer, 0);
  EXPECT_EQ(fbo, 0);
  EXPECT_EQ(texture, 0);
  EXPECT_EQ(front, GL_CCW);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
}

TEST_F(WindowTest, DrawsShadowCastersAndBatchesInstancesAndLeavesGlStateClean) {
  std::string error;
  auto window = Window::Open(1280, 720, "Vaulter test", &error);
  ASSERT_NE(window, nullptr) << error;
  window->SetVsync(false);
  Runtime rt;
  RenderSystem& rs = rt.System<RenderSystem>();
  GameObject* world = Instantiate(Resources::Load("Gallery/World3D"));
  ASSERT_NE(world, nullptr);
  for (int i = 0; i < 3; ++i) {
    window->PollEvents();
    rt.RunFrame(1.0 / 60.0);
    window->Present();
  }
  ExpectCleanGlState();
  const RenderSystem::Stats& s = rs.stats();
  EXPECT_EQ(s.cameras, 1);
  EXPECT_GT(s.meshesDrawn, 10);
  EXPECT_LT(s.drawCalls, s.meshesDrawn + 8);  // same mesh and material share draws
  EXPECT_GT(s.shadowCasters, 5);
  EXPECT_GT(s.particles, 0);

  // Shadows off: no shadow pass at all.
  rs.SetShadowMapSize(0);
  rt.RunFrame(1.0 / 60.0);
  EXPECT_EQ(rs.stats().shadowDrawCalls, 0);
  EXPECT_GT(rs.stats().meshesDrawn, 10);
  ExpectCleanGlState();
}

/// Mean luminance of the 5 × 5 pixels of the frame just drawn around a screen point.
double LumaAt(Vector3 screen) {
  uint8_t px[5 * 5 * 4];
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(static_cast<int>(screen.x) - 2, static_cast<int>(screen.y) - 2, 5, 5, GL_RGBA, GL_UNSIGNED_BYTE, px);
  double sum = 0;
  for (int i = 0; i < 25; ++i) sum += 0.2126 * px[i * 4] + 0.7152 * px[i * 4 + 1] + 0.0722 * px[i * 4 + 2];
  return sum / 25;
}

GameObject* MakeShape(const char* name, const char* mesh, Vector3 pos, Vector3 scale, Color c) {
  GameObject* g = GameObject::Create(name);
  g->transform().position(pos);
  g->transform().localScale(scale);
  g->AddComponent<MeshFilter>()->mesh = mesh;
  g->AddComponent<MeshRenderer>()->material.color = c;
  return g;
}

/// A white ground, a camera looking down at it and a sun shining down and towards the camera at 45°, so that a
/// box of 2 m standing 1 m above the centre casts its shadow round z = -2; the camera.
Camera* ShadowStage() {
  MakeShape("Ground", "plane", {0, 0, 0}, {3, 1, 3}, Color::white());
  GameObject* camObj = GameObject::Create("Camera");
  camObj->transform().position({0, 10, -12});
  camObj->transform().LookAt({0, 0, -2});
  Camera* cam = camObj->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  GameObject* sunObj = GameObject::Create("Sun");
  sunObj->transform().eulerAngles({45, 180, 0});
  sunObj->AddComponent<Light>()->shadowStrength = 1;
  return cam;
}

TEST_F(WindowTest, KeptShadowsFollowAnObjectThatStartsMoving) {
  std::string error;
  auto window = Window::Open(640, 360, "Vaulter test", &error);
  ASSERT_NE(window, nullptr) << error;
  window->SetVsync(false);
  Runtime rt;
  rt.System<RenderSystem>();
  Camera* cam = ShadowStage();
  GameObject* box = MakeShape("Box", "box", {0, 2, 0}, {2, 2, 2}, Color::red());

  auto render = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      window->PollEvents();
      rt.RunFrame(1.0 / 60.0);
      if (i < frames - 1) window->Present();
    }
  };
  Vector3 shadowSpot = cam->WorldToScreenPoint({0, 0, -2});
  Vector3 litSpot = cam->WorldToScreenPoint({4, 0, -2});
  render(45);  // long enough for the box to count as still and be kept
  double lit = LumaAt(litSpot), shaded = LumaAt(shadowSpot);
  window->Present();
  EXPECT_LT(shaded, lit - 40) << "no shadow under the box (lit " << lit << ", spot " << shaded << ")";

  // It moves away: its kept shadow must go at once, and while it moves it casts from the moving casters' map.
  box->transform().position({0, 2, 9});
  render(1);
  EXPECT_GT(LumaAt(shadowSpot), lit - 10) << "the shadow stayed behind";
  EXPECT_LT(LumaAt(cam->WorldToScreenPoint({0, 0, 7})), lit - 40) << "a moving box casts no shadow";
  window->Present();
  // And once still again, it casts where it stands.
  render(45);
  EXPECT_LT(LumaAt(cam->WorldToScreenPoint({0, 0, 7})), lit - 40);
  EXPECT_GT(LumaAt(shadowSpot), lit - 10);
  window->Present();
}

TEST_F(WindowTest, AStillShadowStaysWhereTheMovingCastersMapCoversIt) {
  // A pixel inside the small map round the moving casters is looked up there only, so that map must hold the
  // still casters that reach into it: a car driving past a gate's shadow must not wipe the shadow out.
  std::string error;
  auto window = Window::Open(640, 360, "Vaulter test", &error);
  ASSERT_NE(window, nullptr) << error;
  window->SetVsync(false);
  Runtime rt;
  rt.System<RenderSystem>();
  Camera* cam = ShadowStage();
  MakeShape("Still box", "box", {0, 2, 0}, {2, 2, 2}, Color::red());
  GameObject* mover = MakeShape("Moving box", "box", {3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, Color::blue());

  const Vector3 stillShadow = cam->WorldToScreenPoint({0, 0, -2});
  const Vector3 lit = cam->WorldToScreenPoint({-2.5f, 0, -2});
  double litLuma = 0, shadowLuma = 0, moverShadowLuma = 0;
  for (int i = 0; i < 45; ++i) {
    // Never still for long: it keeps the moving casters' map on, its area (4 m at least) over the still shadow.
    mover->transform().position({i % 2 ? 3.0f : 3.05f, 0.5f, 0});
    window->PollEvents();
    rt.RunFrame(1.0 / 60.0);
    if (i == 44) {
      litLuma = LumaAt(lit);
      shadowLuma = LumaAt(stillShadow);
      moverShadowLuma = LumaAt(cam->WorldToScreenPoint({3.0f, 0, -0.5f}));
    }
    window->Present();
  }
  EXPECT_LT(shadowLuma, litLuma - 40) << "the still box's shadow went under the moving casters' map (lit " << litLuma
                                      << ", spot " << shadowLuma << ")";
  EXPECT_LT(moverShadowLuma, litLuma - 40) << "the moving box casts no shadow";
}

TEST_F(WindowTest, SkySwitchesAtRunTimeBetweenColoursAndAPicture) {
  std::string error;
  auto window = Window::Open(320, 180, "Vaulter test", &error);
  ASSERT_NE(window, nullptr) << error;
  Runtime rt;
  rt.System<RenderSystem>();
  GameObject* camObj = GameObject::Create("Camera");
  camObj->transform().eulerAngles({-30, 0, 0});  // looking up into the sky
  Camera* cam = camObj->AddComponent<Camera>();
  auto* settings = GameObject::Create("Environment")->AddComponent<RenderSettings>();
  settings->fog = false;
  settings->SetSky(Color::FromHex("#3f86e0"), Color::FromHex("#d4e7f6"), Color::FromHex("#a4bcd2"));
  auto skyAt = [&](Vector3 viewport) {
    window->PollEvents();
    rt.RunFrame(1.0 / 60.0);
    double l = LumaAt(cam->WorldToScreenPoint(cam->ViewportToWorldPoint(viewport)));
    window->Present();
    return l;
  };
  Vector3 high{0.5f, 0.9f, 10.0f};
  double day = skyAt(high);
  // The dusk picture is a deep blue overhead.
  settings->SetSky("Sky/Gallery/dusk");
  double dusk = skyAt(high);
  EXPECT_LT(dusk, day - 40) << "day " << day << ", dusk " << dusk;
  // A picture that does not exist: a clear message naming it, and the colours still show.
  Debug::Capture log;
  settings->SetSky("Sky/Gallery/missing");
  double fallback = skyAt(high);
  EXPECT_TRUE(log.Contains("Sky/Gallery/missing"));
  EXPECT_NEAR(fallback, day, 3.0);
}

TEST_F(WindowTest, PollEventsFeedsInput) {
  std::string error;
  auto window = Window::Open(640, 360, "Vaulter test", &error);
  ASSERT_NE(window, nullptr) << error;
  Input::Reset();
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  auto key = [&](SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.windowID = SDL_GetWindowID(window->sdlWindow());
    push(e);
  };
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  };
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever the window's creation queued

  key(SDLK_w, true);
  key(SDLK_LEFT, true);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 50;
  move.motion.windowID = SDL_GetWindowID(window->sdlWindow());
  push(move);
  finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
  EXPECT_TRUE(window->PollEvents());
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
  EXPECT_FALSE(Input::GetKey(KeyCode::S));
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 360 - 50));  // origin at the bottom-left
  EXPECT_EQ(Input::screenSize(), Vector2(640, 360));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].phase, Touch::Phase::Began);
  EXPECT_EQ(Input::touches()[0].position, Vector2(160, 180));

  key(SDLK_w, false);
  EXPECT_TRUE(window->PollEvents());  // no touch event: the finger stands still
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].phase, Touch::Phase::Stationary);

  finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
  EXPECT_TRUE(window->PollEvents());
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].phase, Touch::Phase::Moved);
  EXPECT_EQ(Input::touches()[0].position, Vector2(320, 270));

  finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
  EXPECT_TRUE(window->PollEvents());
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].phase, Touch::Phase::Ended);
  EXPECT_TRUE(window->PollEvents());
  EXPECT_EQ(Input::touchCount(), 0);  // reported ended once, then gone

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_FALSE(window->PollEvents());
  Input::Reset();
}

TEST_F(WindowTest, ASoftwareRendererGetsOneWindowWithoutMultisampling) {
  const std::string data = TempFile("software-note");
  // SDL numbers every window it makes: a start that made its window twice skips a number. The test holds SDL's
  // video open so that the numbering runs on from one window to the next.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  struct VideoHeld {
    ~VideoHeld() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  } held;
  auto openedWindowId = [&](const char* what) {
    std::string error;
    auto window = Window::Open(320, 240, "Vaulter test", &error);
    EXPECT_NE(window, nullptr) << what << ": " << error;
    if (!window) return 0u;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || !std::strstr(renderer, "llvmpipe")) return 0u;
    EXPECT_EQ(window->samples(), 0) << what;
    return static_cast<unsigned>(SDL_GetWindowID(SDL_GL_GetCurrentWindow()));
  };
  struct Case {
    const char* what;
    const char* noteBefore;  // a hint left in the data folder by an earlier start, or none
  };
  const Case cases[] = {
      {"a first start", nullptr},
      {"a start after a GPU driver was noted", "hardware-gl"},
      {"a start with the older software hint", "software-gl"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Application::SetPersistentDataPath(data);
    const unsigned before = openedWindowId("the window before");
    if (before == 0) GTEST_SKIP() << "not a software renderer";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    if (c.noteBefore) std::ofstream(data + "/" + c.noteBefore) << "a renderer\n";
    const unsigned id = openedWindowId(c.what);
    // A stale GPU note costs that one start its second window; the next start makes one again.
    EXPECT_EQ(id, before + (c.noteBefore && std::string(c.noteBefore) == "hardware-gl" ? 2u : 1u)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(data + "/hardware-gl")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(data + "/software-gl")) << c.what << ": the older hint is tidied away";
    EXPECT_EQ(openedWindowId("the start after"), id + 1) << c.what;
  }
  std::filesystem::remove_all(data);
}

TEST_F(WindowTest, ScreenshotToAnUnwritablePlaceFailsWithAReason) {
  std::string error;
  auto window = Window::Open(320, 240, "Vaulter test", &error);
  ASSERT_NE(window, nullptr) << error;
  Debug::Capture log;
  EXPECT_FALSE(window->SaveScreenshot("/nonexistent/dir/shot.png"));
  EXPECT_TRUE(log.Contains("/nonexistent/dir/shot.png"));
}

TEST_F(WindowTest, AppGalleryScreenshotIsNotBlank) {
  std::string app = std::string(VAULTER_BIN_DIR) + "/vaulter";
  if (::access(app.c_str(), X_OK) != 0) GTEST_SKIP() << app << " is not built";
  std::string shot = TempFile("app-gallery.png"), log = TempFile("app-gallery.log");
  std::string data = TempFile("app-data");
  std::filesystem::create_directories(data);
  std::filesystem::remove(shot);
  int rc = testing::RunProgram({app, "--scene", "Gallery", "--screenshot", shot, "--frames", "30", "--data-dir", data},
                               xvfb_->Environment(), 180, log);
  ASSERT_NE(rc, -2) << "vaulter did not exit within 180 s; its log is " << log;
  ASSERT_EQ(rc, 0) << "vaulter failed; its log is " << log;
  Image img;
  std::string error;
  ASSERT_TRUE(LoadPng(shot, &img, &error)) << error << " (log: " << log << ")";
  RegionStats whole = Measure(img, 0, 0, 1, 1);
  EXPECT_GT(whole.distinctColours, 2000u);
  EXPECT_GT(whole.varianceLuma, 100.0);
  // The 3D world shows between the widget panels (upper middle), lit: bright, varied, in strong colours.
  RegionStats world = Measure(img, 0.36f, 0.2f, 0.66f, 0.6f);
  EXPECT_GT(world.meanLuma, 60.0);
  EXPECT_GT(world.varianceLuma, 50.0);
  EXPECT_GT(world.saturatedFraction, 0.15) << "the 3D area holds few lit colours";
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace engine

// The GL side of the UI: draws a small UI into an off-screen window and reads the pixels back.
// Without a display it starts its own Xvfb; without one of those (or without OpenGL 3.3) it is skipped.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/ui_render_system.h"
#include "tests/engine/ui/ui_fixture.h"

extern char** environ;

namespace engine::ui {
namespace {

constexpr int kW = 320, kH = 240;

/// One hidden window with a GL 3.3 core context for the whole test program.
class GlWindow {
 public:
  static GlWindow& Get() {
    static GlWindow w;
    return w;
  }
  bool ok() const { return context_ != nullptr; }
  const std::string& why() const { return why_; }

 private:
  GlWindow() {
    if (!std::getenv("DISPLAY") && !StartXvfb()) return;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      why_ = std::string("SDL video: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("ui test", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      why_ = std::string("window: ") + SDL_GetError();
      return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) why_ = std::string("OpenGL 3.3: ") + SDL_GetError();
  }
  ~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
  }
  /// Starts a private Xvfb on a display number it picks itself (so parallel tests never collide).
  bool StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
    std::vector<std::string> args{"Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawnp(&xvfb_, "Xvfb", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      xvfb_ = 0;
      why_ = "no display and no Xvfb";
      return false;
    }
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    char ch;
    while (poll(&pfd, 1, 5000) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    if (number.empty()) {
      why_ = "Xvfb did not start";
      return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  pid_t xvfb_ = 0;
  std::string why_;
};

struct Pixel {
  int r, g, b;
};

class UIRenderSystemTest : public UiFixture {
 protected:
  void SetUp() override {
    if (!GlWindow::Get().ok()) GTEST_SKIP() << GlWindow::Get().why();
    UiFixture::SetUp();
    Input::SetScreenSize({kW, kH});
    canvas = MakeCanvas();
  }
  /// Draws the UI over black and reads the picture back (rows bottom-up, like the UI's y).
  void Draw() {
    glViewport(0, 0, kW, kH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    rt->System<UIRenderSystem>().OnRender();
    pixels.assign(kW * kH * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  Pixel At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kW + x) * 4];
    return {p[0], p[1], p[2]};
  }
  GameObject* canvas = nullptr;
  std::vector<uint8_t> pixels;
};

TEST_F(UIRenderSystemTest, DrawsShapesTextClipsAndBlends) {
  // A white rounded card spanning x 30…130, y 70…170 with corners of radius 30.
  Image* card = MakeImage("Card", canvas, {-80, 0}, {100, 100});
  card->shape = ImageShape::Rounded;
  card->cornerRadius = 30;
  // Half-transparent red over black.
  Image* glass = MakeImage("Glass", canvas, {20, 80}, {40, 30});
  glass->color = {1, 0, 0, 0.5f};
  // A big white ideograph at x 170…250.
  GameObject* label = MakeBox("Label", canvas, {50, 20}, {80, 80});
  Text* text = label->AddComponent<Text>();
  text->text = "开";
  text->fontSize = 64;
  text->alignment = TextAnchor::MiddleCenter;
  // A green square 100 wide, seen through a 40×40 view at x 250…290, y 10…50.
  GameObject* view = MakeBox("View", canvas, {110, -90}, {40, 40});
  view->AddComponent<RectMask2D>();
  Image* green = MakeImage("Green", view, {0, 0}, {100, 100});
  green->color = {0, 1, 0, 1};
  // A sprite with a red and a blue half, drawn as it is.
  Image* pic = MakeImage("Picture", canvas, {-120, -90}, {40, 20});
  pic->sprite = Sprite::Create(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});

  Draw();
  GLenum err = glGetError();
  EXPECT_EQ(err, static_cast<GLenum>(GL_NO_ERROR));

  EXPECT_GT(At(80, 120).r, 250) << "inside the card";
  EXPECT_GT(At(31, 120).r, 200) << "on the card's straight edge";
  EXPECT_LT(At(31, 71).r, 10) << "outside its rounded corner";
  Pixel g = At(180, 195);
  EXPECT_NEAR(g.r, 128, 3) << "half-transparent red over black";
  EXPECT_EQ(g.g, 0);

  int lit = 0, total = 0;
  for (int y = 100; y < 180; ++y)
    for (int x = 170; x < 250; ++x, ++total) lit += At(x, y).r > 128;
  EXPECT_GT(lit, total / 20) << "the glyph drew pixels";
  EXPECT_LT(lit, total / 2) << "the glyph is not a filled box";

  EXPECT_GT(At(270, 30).g, 250) << "inside the view";
  EXPECT_LT(At(245, 30).g, 5) << "left of the view, still inside the green square";
  EXPECT_LT(At(270, 55).g, 5) << "above the view";

  Pixel left = At(30, 30), right = At(50, 30);
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 60);
  EXPECT_GT(right.b, 200);
  EXPECT_LT(right.r, 60);

  // A CanvasGroup fades everything below it.
  canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Draw();
  EXPECT_NEAR(At(80, 120).r, 128, 3);
}

TEST_F(UIRenderSystemTest, AnOutlinedTextLooksLikeItsOutlineCopiesDrawnOneByOne) {
  // Over a blue ground, a white text with a see-through red outline; and the same drawn the long way: eight texts in
  // the outline colour shifted around it, then the text on top.
  MakeImage("Ground", canvas, {0, 0}, {kW, kH})->color = {0, 0, 1, 1};
  const float w = 3, d = w * 0.7071f;
  const Vector2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
  const Color outline(1, 0, 0, 0.6f);
  auto makeText = [&](Vector2 at, Color color, float outlineWidth) {
    Text* t = MakeBox("Label", canvas, at + Vector2{0.3f, 0.2f}, {300, 100})->AddComponent<Text>();
    t->text = "开 Go 18";
    t->fontSize = 40;
    t->bold = true;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    t->outlineWidth = outlineWidth;
    t->outlineColor = outline;
    return t;
  };
  std::vector<GameObject*> longWay;
  for (Vector2 o : offsets) longWay.push_back(&makeText(o, outline, 0)->gameObject());
  longWay.push_back(&makeText({}, Color::white(), 0)->gameObject());
  Draw();
  const std::vector<uint8_t> expected = pixels;
  for (GameObject* g : longWay) Destroy(g, 0);
  rt->RunFrame(0);

  makeText({}, Color::white(), w);
  Draw();
  auto& ui = rt->System<UIRenderSystem>();
  EXPECT_EQ(ui.drawList().vertices().size(), 4u * (1 + 2 * 5)) << "the ground, then one outline and one glyph for each of 5";
  int differ = 0, worst = 0, outlined = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(pixels[i + c] - expected[i + c]));
    differ += pixels[i] != expected[i] || pixels[i + 1] != expected[i + 1] || pixels[i + 2] != expected[i + 2];
    outlined += expected[i] > 100 && expected[i + 1] < 50;  // red outline over the blue
  }
  EXPECT_GT(outlined, 500) << "the outline shows";
  EXPECT_LE(worst, 3) << differ << " pixels differ";
}

TEST_F(UIRenderSystemTest, ASoftShadowFadesAllTheWayFromFullToNothing) {
  // A white shadow 100 wide, blurred over 12 pixels each way, cast well below its (small) box so it stands alone.
  Image* box = MakeImage("Box", canvas, {0, 60}, {100, 40});
  box->shape = ImageShape::Rounded;
  box->cornerRadius = 10;
  box->color = {0, 0, 0, 1};
  box->shadow = true;
  box->shadowColor = {1, 1, 1, 1};
  box->shadowSoftness = 12;
  box->shadowOffset = {0, -110};
  Draw();
  // Along the shadow's middle row (y = 120 + 60 − 110 = 70 from the bottom), across its right edge at x = 210.
  const float edge = kW / 2 + 50.0f;
  for (int x = 180; x < 240; ++x) {
    const float dist = x + 0.5f - edge, t = std::clamp((dist + 12) / 24, 0.0f, 1.0f);
    const float expected = 255 * (1 - t * t * (3 - 2 * t));
    EXPECT_NEAR(At(x, 70).r, expected, 2.5) << "x " << x << ", " << dist << " from the edge";
  }
}

TEST_F(UIRenderSystemTest, WhatAFullScreenOpaquePictureHidesIsNotDrawn) {
  // A panel on its way out beneath the one that replaced it: a red card under a full-screen opaque blue picture.
  Image* card = MakeImage("Card", canvas, {0, 0}, {100, 100});
  card->color = {1, 0, 0, 1};
  GameObject* next = MakeCanvas("Next", 1);
  Image* cover = MakeRect("Background", next, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>();
  cover->sprite = Sprite::Create(1, 1, {0, 0, 255, 255});
  Image* button = MakeImage("Button", next, {0, 0}, {20, 20});
  button->color = {0, 1, 0, 1};
  auto& ui = rt->System<UIRenderSystem>();
  Draw();
  EXPECT_EQ(ui.drawList().vertices().size(), 8u) << "the picture and the button on it; the card is hidden";
  EXPECT_GT(At(kW / 2, kH / 2).g, 250) << "the button";
  EXPECT_GT(At(5, 5).b, 250) << "the picture";
  cover->color.a = 0.5f;  // now the card shows through
  Draw();
  EXPECT_EQ(ui.drawList().vertices().size(), 12u);
  EXPECT_GT(At(kW / 2 - 40, kH / 2).r, 100) << "the card, seen through the picture";
}

TEST_F(UIRenderSystemTest, OpaquePicturesAreDrawnAsTheyAreAndSeeThroughOnesBlend) {
  std::vector<uint8_t> solid(4 * 4 * 4, 255);
  for (size_t i = 0; i < solid.size(); i += 4) solid[i + 1] = 0;  // magenta
  std::vector<uint8_t> holed = solid;
  holed[3] = 0;  // one clear texel, far from the middle
  struct Case {
    const char* what;
    std::vector<uint8_t> texels;  // empty: plain white
    float alpha;
  } cases[] = {
      {"opaque picture", solid, 1},
      {"picture with a clear texel", holed, 1},
      {"faded opaque picture", solid, 0.6f},
      {"faded plain colour", {}, 0.6f},
  };
  // Green under the pictures, which cover the middle of the screen.
  MakeImage("Ground", canvas, {0, 0}, {kW, kH})->color = {0, 1, 0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image* img = MakeImage("Picture", canvas, {0, 0}, {kW / 2, kH / 2});
    if (!c.texels.empty()) img->sprite = Sprite::Create(4, 4, c.texels);
    img->color = {1, 1, 1, c.alpha};
    Draw();
    Draw();  // the second frame draws from the uploaded texture
    Pixel p = At(kW / 2, kH / 2);
    EXPECT_NEAR(p.r, 255 * c.alpha, 1.5) << "over the green";
    EXPECT_NEAR(p.g, c.texels.empty() ? 255 : 255 * (1 - c.alpha), 1.5);
    EXPECT_GT(At(10, 10).g, 250) << "the ground around it";
    Destroy(&img->gameObject(), 0);
    rt->RunFrame(0);
  }
}

TEST_F(UIRenderSystemTest, APictureFromAFileIsDrawnFromTheGpuOnceDrawnOrPrepared) {
  // A shipped picture in an asset folder of the test's own, so the file can be spoilt after the upload.
  const auto root = std::filesystem::temp_directory_path() / ("vaulter-ui-gpu-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "UI");
  std::filesystem::copy_file(std::string(VAULTER_ASSET_DIR) + "/UI/Sprites/panels/white.png", root / "UI" / "white.png",
                             std::filesystem::copy_options::overwrite_existing);
  Resources::SetAssetRoot(root.string());
  struct Case {
    const char* what;
    bool prepare;  // put on the GPU ahead (the warm-up) or by a first draw
  };
  for (const Case c : {Case{"prepared", true}, Case{"drawn", false}}) {
    Resources::ClearCache();
    auto white = Resources::LoadAsset<Sprite>("UI/white");
    ASSERT_NE(white, nullptr);
    Image* pic = MakeImage("White", canvas, {0, 0}, {60, 60});
    pic->sprite = white;
    if (c.prepare) {
      EXPECT_TRUE(rt->System<UIRenderSystem>().Prepare(*white));
    } else {
      Draw();
    }
    EXPECT_FALSE(white->decoded()) << c.what << ": the GPU holds the pixels, the memory copy is gone";
    std::filesystem::resize_file(root / "UI" / "white.png", 10);  // no longer a picture
    Debug::Capture log;
    Draw();
    EXPECT_GT(At(kW / 2, kH / 2).g, 250) << c.what << ": drawn from the texture, the file is not read again";
    EXPECT_FALSE(log.Contains("does not decode")) << c.what;
    std::filesystem::copy_file(std::string(VAULTER_ASSET_DIR) + "/UI/Sprites/panels/white.png",
                               root / "UI" / "white.png", std::filesystem::copy_options::overwrite_existing);
    Destroy(&pic->gameObject(), 0);
    rt->RunFrame(0);
  }
  Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine::ui

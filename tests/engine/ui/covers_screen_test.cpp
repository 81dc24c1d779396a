// Whether the UI hides the whole screen (so the 3D view beneath need not be drawn): one full-screen opaque picture
// does; anything that lets a pixel of the view through does not.
#include "engine/ui/covers_screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui_render_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

class CoversScreenTest : public UiFixture {
 protected:
  /// A stretched full-screen background with an opaque picture, as the loading screens and the hub have.
  Image* Background(GameObject* parent) {
    GameObject* go = MakeRect("Background", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* image = go->AddComponent<Image>();
    image->sprite = Sprite::Create(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    return image;
  }
  static bool Covers() {
    UITree tree;
    tree.Build();
    return CoversScreen(tree, Input::screenSize());
  }
};

struct CoverCase {
  const char* name;
  std::function<void(Image&)> change;
  bool covers;
};

TEST_F(CoversScreenTest, OnlyAFullScreenOpaquePictureHidesTheView) {
  const CoverCase cases[] = {
      {"an opaque picture over the whole screen", [](Image&) {}, true},
      {"plain colour, no picture", [](Image& i) { i.sprite = nullptr; }, true},
      {"a nine-sliced picture with its middle", [](Image& i) { i.imageType = ImageType::Sliced; }, true},
      {"a button drawn over it", [](Image& i) {
         MakeBox("Button", &i.gameObject(), {0, 0}, {100, 40})->AddComponent<Image>()->color = Color(1, 1, 1, 0.5f);
       }, true},
      {"one see-through pixel in the picture", [](Image& i) {
         std::vector<uint8_t> px(4 * 4 * 4, 255);
         px[7 * 4 + 3] = 128;
         i.sprite = Sprite::Create(4, 4, px);
       }, false},
      {"a picture not decoded yet (the shipped hub background)", [](Image& i) {
         Resources::ClearCache();
         i.sprite = Resources::LoadAsset<Sprite>("UI/Sprites/backgrounds/hub_bg");
       }, false},
      {"colour a hair short of opaque", [](Image& i) { i.color.a = 0.99f; }, false},
      {"under a half-faded group", [](Image& i) {
         i.gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
       }, false},
      {"scaled down in a pop-in", [](Image& i) { i.transform().localScale({0.8f, 0.8f, 1}); }, false},
      {"a margin round it", [](Image& i) { i.rectTransform()->sizeDelta = {-20, -20}; }, false},
      {"turned", [](Image& i) { i.transform().localRotation(Quaternion::Euler(0, 0, 10)); }, false},
      {"rounded corners", [](Image& i) { i.shape = ImageShape::Rounded; }, false},
      {"a nine-slice frame without its middle", [](Image& i) {
         i.imageType = ImageType::Sliced;
         i.fillCenter = false;
       }, false},
      {"half filled", [](Image& i) {
         i.imageType = ImageType::Filled;
         i.fillAmount = 0.5f;
       }, false},
      {"kept to its aspect", [](Image& i) { i.preserveAspect = true; }, false},
      {"switched off", [](Image& i) { i.enabled(false); }, false},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    rt.reset();  // a fresh UI for each case
    rt = std::make_unique<Runtime>();
    Image* bg = Background(MakeCanvas());
    c.change(*bg);
    EXPECT_EQ(Covers(), c.covers);
  }
}

TEST_F(CoversScreenTest, TheUiRendererTellsTheSystemsDrawnBeforeItThatTheScreenIsHidden) {
  // A stand-in for the 3D renderer: drawn before the UI, it asks whether to draw at all.
  struct Beneath : RuntimeSystem {
    int order() const override { return 0; }
  };
  auto& beneath = rt->System<Beneath>();
  rt->System<UIRenderSystem>();
  Image* bg = Background(MakeCanvas());
  EXPECT_TRUE(rt->ScreenHiddenAbove(beneath));
  bg->color.a = 0.5f;
  EXPECT_FALSE(rt->ScreenHiddenAbove(beneath)) << "the view shows through again";
  bg->color.a = 1;
  EXPECT_FALSE(rt->ScreenHiddenAbove(rt->System<UIRenderSystem>())) << "nothing is drawn above the UI itself";
}

}  // namespace
}  // namespace engine::ui

/*
 * Checks that a button's clickable area follows the alpha of its picture. Each test builds a
 * sprite from plain alpha values, puts it on a button with the mask, and runs one frame so the
 * mask has started before it is probed. The probes either ask the mask about a screen point or
 * send a real press and release and count the clicks.
 */
#include "game/ui/alpha_button_click_mask.h"

#include "engine/ui/button.h"
#include "widget_fixture.h"

namespace game::testing {
namespace {

using engine::Vector2;
using engine::ui::Sprite;

// Pictures as rows of alpha values, bottom row first.
std::shared_ptr<Sprite> AlphaSprite(int w, int h, std::vector<uint8_t> alphas) {
  // Needs w × h alphas. The colour is plain white throughout, so only alpha can tell one texel
  // from another.
  std::vector<uint8_t> rgba;
  for (uint8_t a : alphas) rgba.insert(rgba.end(), {255, 255, 255, a});
  return Sprite::Create(w, h, std::move(rgba));
}

class AlphaMaskTest : public WidgetTest {
 protected:
  AlphaButtonClickMask* Masked(std::shared_ptr<Sprite> sprite, Vector2 pivot = {0.5f, 0.5f}) {
    auto* g = Element("Round", pivot);
    g->GetComponent<engine::ui::Image>()->sprite = std::move(sprite);
    auto* button = g->AddComponent<engine::ui::Button>();
    button->onClick.AddListener([this] { ++clicks; });
    auto* mask = g->AddComponent<AlphaButtonClickMask>();
    Frame();  // Start
    return mask;
  }
  int clicks = 0;
};

TEST_F(AlphaMaskTest, AlphaExactlyOneTenthIsNoHit) {
  // Left texel clear, right texel at 0.2: halfway between them the picture's alpha is exactly 0.1.
  auto sprite = AlphaSprite(2, 1, {0, 51});
  // 51 / 255 is 0.2 and its neighbour is 0, so the midpoint gives 0.1. The comparison is exact
  // because a rounding error here would move the first case off the threshold.
  ASSERT_EQ(sprite->GetPixelBilinear(0.5f, 0.5f).a, 0.1f);
  // The same screen points must give the same alphas whichever pivot the element has.
  for (Vector2 pivot : {Vector2{0.5f, 0.5f}, Vector2{1, 1}, Vector2{0, 0}}) {
    SCOPED_TRACE(::testing::Message() << "pivot " << pivot.x << "," << pivot.y);
    auto* mask = Masked(sprite, pivot);
    struct Case {
      Vector2 at;
      float alpha;
      bool hit;
    };
    const Case cases[] = {
        {kCentre, 0.1f, false},             // exactly the threshold
        {{640 + 50, 360}, 0.2f, true},      // centre of the right texel
        {{640 - 50, 360}, 0.0f, false},     // centre of the left texel
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "at " << c.at.x);
      ASSERT_TRUE(mask->AlphaAt(c.at).has_value());
      EXPECT_NEAR(*mask->AlphaAt(c.at), c.alpha, 1e-6f);
      EXPECT_EQ(mask->IsRaycastLocationValid(c.at), c.hit);
    }
    engine::Destroy(&mask->gameObject());
    Frame();
  }
}

TEST_F(AlphaMaskTest, TransparentCornersDoNotTakeClicks) {
  // 3 × 3: clear corners, opaque cross.
  Masked(AlphaSprite(3, 3, {0, 255, 0, 255, 255, 255, 0, 255, 0}));
  struct Case {
    Vector2 at;
    bool clicked;
  };
  const Case cases[] = {
      {kCentre, true},
      {{640 - 95, 360 - 45}, false},  // lower-left corner
      {{640 + 95, 360 + 45}, false},  // upper-right corner
      {{640, 360 + 45}, true},        // top edge, middle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
    // The cases share one button, so the count starts again for each.
    clicks = 0;
    engine::ui::PointerDown(c.at);
    engine::ui::PointerUp(c.at);
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
  }
}

TEST_F(AlphaMaskTest, WithoutAReadablePictureItComplainsAndLeavesTheRectangleClickable) {
  // The capture has to exist before Masked, which already runs the mask's first frame.
  engine::Debug::Capture log;
  Masked(nullptr);
  EXPECT_TRUE(log.Contains("This script need an Image with a readbale Texture2D to work."));
  EXPECT_TRUE(engine::ui::SimulateClick(*engine::Objects::Find("Round")));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace game::testing

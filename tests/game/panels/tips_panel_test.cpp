// The reward notice: the picture of the kind, the amount, and the action run once when the reward is taken.
#include "game/panels/tips_panel.h"

#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class TipsPanelTest : public PanelTest {};

TEST_F(TipsPanelTest, TheKindPicksThePictureAndTheAmountIsShown) {
  struct Case {
    int type, count;
    int picture;  // index in sprites
    const char* text;
  };
  const Case cases[] = {{2, 2, 1, "2"}, {1, 2500, 0, "2500"}, {3, 5, 0, "5"}, {0, 7, 0, "7"}, {-1, 1, 0, "1"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.type) + " " + k.text);
    // The opener fills the notice right after opening it, before it starts.
    TipsPanel* tips = UIManager::Instance().ShowPanel<TipsPanel>();
    ASSERT_NE(tips, nullptr);
    tips->UpdateContext(k.type, k.count, nullptr);
    Frame();
    ASSERT_EQ(tips->sprites.size(), 2u);
    EXPECT_EQ(tips->image->sprite, tips->sprites[static_cast<size_t>(k.picture)]);
    EXPECT_EQ(tips->countText->text, k.text);
    // At the picture's own size.
    const auto& sprite = *tips->sprites[static_cast<size_t>(k.picture)];
    EXPECT_EQ(tips->image->rectTransform()->sizeDelta,
              (engine::Vector2{static_cast<float>(sprite.textureWidth()), static_cast<float>(sprite.textureHeight())}));
    UIManager::Instance().HidePanel<TipsPanel>();
    Run(0.6);
  }
}

TEST_F(TipsPanelTest, TakingTheRewardRunsTheActionOnceAndCloses) {
  TipsPanel* tips = UIManager::Instance().ShowPanel<TipsPanel>();
  int runs = 0;
  tips->UpdateContext(2, 2, [&] { ++runs; });
  Frame();
  EXPECT_EQ(tips->image->sprite, tips->sprites[1]);
  Run(0.7);  // the button has popped in
  EXPECT_EQ(Calls("ADShowNative", "101").size(), 1u);
  ASSERT_TRUE(Click(tips->getBtn.get()));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(tips->GetAction);
  tips->getBtn->onClick.Invoke();  // a second press while it drops out
  EXPECT_EQ(runs, 1);
  Run(0.6);
  EXPECT_EQ(UIManager::Instance().GetPanel<TipsPanel>(), nullptr);
  EXPECT_TRUE(Calls("ADShowNative", "106").empty());  // the notice hands nothing back to the hub
}

TEST_F(TipsPanelTest, WithoutAnActionTheRewardIsStillTaken) {
  TipsPanel* tips = UIManager::Instance().ShowPanel<TipsPanel>();
  tips->UpdateContext(1, 100, nullptr);
  Run(0.7);
  ASSERT_TRUE(Click(tips->getBtn.get()));
  Run(0.6);
  EXPECT_EQ(UIManager::Instance().GetPanel<TipsPanel>(), nullptr);
}

}  // namespace
}  // namespace game::testing

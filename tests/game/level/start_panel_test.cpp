// Boot: the start panel's bar, and the hub about a second after the start scene.
#include "game/level/start_panel.h"

#include "engine/ui/slider.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

class StartPanelTest : public GameTest {};

TEST_F(StartPanelTest, BarReachesExactlyOneAfterTenStepsAndTheHubOpensAboutASecondLater) {
  engine::SceneManager::LoadScene(1);
  Frame();  // the start scene is built at the end of this frame
  ASSERT_EQ(Scene(), "Start");
  Frame();  // its root starts
  const float sceneStart = engine::Time::realtimeSinceStartup();

  StartPanel* panel = UIManager::Instance().GetPanel<StartPanel>();
  ASSERT_NE(panel, nullptr);
  engine::ui::Slider* slider = panel->slider.get();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->value(), 0.0f);

  // Record every distinct bar value until the hub scene is there.
  std::vector<float> values{slider->value()};
  float hubAt = -1;
  for (int i = 0; i < 600 && hubAt < 0; ++i) {
    Frame();
    if (panel == UIManager::Instance().GetPanel<StartPanel>() && panel->slider && panel->slider->value() != values.back())
      values.push_back(panel->slider->value());
    if (Scene() == "UIScene") hubAt = engine::Time::realtimeSinceStartup() - sceneStart;
  }
  ASSERT_EQ(values.size(), 11u);  // 0 and ten steps
  EXPECT_EQ(values.back(), 1.0f);  // the tenth sum of 0.1f is a hair above 1: the slider clamps it
  EXPECT_GT(values[9], 0.89f);
  EXPECT_LT(values[9], 1.0f);
  ASSERT_GT(hubAt, 0);
  EXPECT_GE(hubAt, 0.99f);
  // The steps keep their deadlines from the start of the fill: a late frame does not push the later steps back,
  // so the hub follows the last step within a few frames instead of up to a frame per step later.
  EXPECT_LE(hubAt, 1.0f + 3 * static_cast<float>(kFrame));

  // The hub shows, the host hears the hub is up, and the loading placement opened and closed.
  EXPECT_TRUE(RunUntil([] { return UIManager::Instance().GetPanel("MainPanel") != nullptr; }, 1));
  EXPECT_EQ(Calls("ADShowNative", "102").size(), 1u);
  EXPECT_EQ(Calls("ADShowNative", "144").size(), 1u);
  EXPECT_EQ(Calls("onReqOperate", "1").size(), 1u);
  // The start panel goes away with its fade.
  Run(1.0);
  EXPECT_EQ(UIManager::Instance().GetPanel<StartPanel>(), nullptr);
}

TEST_F(StartPanelTest, BarFillsOnRealTimeWhileTheGameIsPaused) {
  engine::Time::timeScale(0);  // a pause left over from the last level
  engine::SceneManager::LoadScene(1);
  Frame();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the start scene's root resets it as it starts
  Frame();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  engine::Time::timeScale(0);
  EXPECT_TRUE(RunUntil([&] { return Scene() == "UIScene"; }, 2));
}

}  // namespace
}  // namespace game::testing

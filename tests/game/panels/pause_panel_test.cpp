// The pause panel: the game stands still while it is up; resume, restart and their stamina.
#include "game/panels/pause_panel.h"

#include "tests/game/panels/run_fixture.h"

namespace game::testing {
namespace {

class PausePanelTest : public RunPanelTest {};

TEST_F(PausePanelTest, PauseThenResume) {
  PausePanel* pause = Open<PausePanel>();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(Placements("101"), 1u);
  EXPECT_EQ(host.CallsTo("TestADInterstitial").size(), 1u);
  // The pop-in runs on real time although the game stands still.
  Run(0.5);
  EXPECT_NEAR(pause->formTransForm->localScale().x, 1.0f, 1e-3f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  ASSERT_TRUE(Click(pause->resumeBtn.get()));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // as soon as it starts hiding
  EXPECT_EQ(Placements("108"), 1u);
  EXPECT_TRUE(IsOpen("PausePanel"));  // its fade finishes in game time
  Run(0.6);
  EXPECT_FALSE(IsOpen("PausePanel"));
  EXPECT_TRUE(gamePanel->gameObject().activeSelf());
}

TEST_F(PausePanelTest, RestartWithNoStaminaOpensTheOfferOverThePauseAndTheGameRunsAgain) {
  BrawnManager::Instance().Brawns(0);
  PausePanel* pause = Open<PausePanel>();
  ASSERT_TRUE(Click(pause->restartBtn.get()));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(IsOpen("BrawnPanel"));
  EXPECT_TRUE(IsOpen("PausePanel"));
  EXPECT_FALSE(IsOpen("LoadPanel"));
  EXPECT_EQ(Brawns(), 0);
  const float before = engine::Time::time();
  Run(0.5);
  EXPECT_GT(engine::Time::time(), before + 0.4f);
  EXPECT_EQ(NextLoad(1.0), "");
}

TEST_F(PausePanelTest, RestartReloadsTheRunningSceneWithoutTheLoadScene) {
  // Any scene will do; the hub's is at hand (its own panel put away).
  engine::SceneManager::LoadScene("UIScene");
  ASSERT_TRUE(RunUntil([] { return UIManager::Instance().GetPanel("MainPanel") != nullptr; }));
  UIManager::Instance().HidePanel("MainPanel");
  Run(0.6);
  gamePanel = UIManager::Instance().ShowPanel<GamePanel>();
  BrawnManager::Instance().Brawns(2);
  PausePanel* pause = Open<PausePanel>();
  ASSERT_TRUE(Click(pause->restartBtn.get()));
  EXPECT_EQ(Brawns(), 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(NextLoad(), "UIScene");
  EXPECT_EQ(Placements("108"), 1u);
}

}  // namespace
}  // namespace game::testing

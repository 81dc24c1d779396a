// The back key on the front end: the topmost panel's way out, the quit question over the bare hub, and the run's
// own pause that a dialog over the run takes precedence over. Uses the shipped panel templates.
#include "game/ui/back_key.h"

#include "game/panels/exit_panel.h"
#include "game/panels/game_panel.h"
#include "game/panels/level_panel.h"
#include "game/panels/main_panel.h"
#include "game/panels/pause_panel.h"
#include "game/panels/setting_panel.h"
#include "game/panels/win_panel.h"
#include "game/state/player_data_controller.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class BackKeyTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    MConstants::isGameOver = false;
    ASSERT_NE(engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController")), nullptr);
  }
  void TearDown() override {
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    PanelTest::TearDown();
  }
  /// Escape down in one frame and up in the next, then the closing animations.
  void PressEscape() {
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Frame();
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    Frame();
    Run(0.8);
  }
  static bool IsOpen(const char* name) { return UIManager::Instance().GetPanel(name) != nullptr; }
};

TEST_F(BackKeyTest, OnTheHubItClosesTheTopDialogThenAsksToQuit) {
  Open<MainPanel>();
  Open<LevelPanel>();
  Open<SettingPanel>();
  PressEscape();
  EXPECT_FALSE(IsOpen("SettingPanel"));
  EXPECT_TRUE(IsOpen("LevelPanel"));
  PressEscape();
  EXPECT_FALSE(IsOpen("LevelPanel"));
  EXPECT_TRUE(IsOpen("MainPanel"));
  PressEscape();  // nothing over the hub: the quit question
  EXPECT_TRUE(IsOpen("ExitPanel"));
  PressEscape();  // "no"
  EXPECT_FALSE(IsOpen("ExitPanel"));
  EXPECT_TRUE(IsOpen("MainPanel"));
}

TEST_F(BackKeyTest, InALevelADialogClosesFirstAndThenTheRunPauses) {
  Open<GamePanel>();
  Open<SettingPanel>();
  PressEscape();
  EXPECT_FALSE(IsOpen("SettingPanel"));
  EXPECT_FALSE(IsOpen("PausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  PressEscape();
  EXPECT_TRUE(IsOpen("PausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  PressEscape();
  EXPECT_FALSE(IsOpen("PausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BackKeyTest, AResultPanelHasNoWayOutAndKeepsTheKey) {
  Open<GamePanel>();
  MConstants::isGameOver = true;
  Open<WinPanel>();
  EXPECT_EQ(BackKey::WayOut(*UIManager::Instance().GetPanel("WinPanel")), nullptr);
  PressEscape();
  EXPECT_TRUE(IsOpen("WinPanel"));
  EXPECT_FALSE(IsOpen("PausePanel"));
  EXPECT_FALSE(IsOpen("ExitPanel"));
}

}  // namespace
}  // namespace game::testing

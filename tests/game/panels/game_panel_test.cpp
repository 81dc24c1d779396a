// The in-level panel: pause and settings, and the back key.
#include "game/panels/game_panel.h"

#include "game/panels/pause_panel.h"
#include "game/panels/setting_panel.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class GamePanelTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    MConstants::isGameOver = false;
    panel = Open<GamePanel>();
  }
  void TearDown() override {
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    PanelTest::TearDown();
  }
  /// The back key goes down in one frame and up in the next.
  void PressEscape() {
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Frame();
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    Frame();
  }
  GamePanel* panel = nullptr;
};

TEST_F(GamePanelTest, ItAppearsAtOnceWithoutAPlacement) {
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_TRUE(host.CallsTo("ADShowNative").empty());
  EXPECT_TRUE(host.CallsTo("TestADShowNative").empty());
}

TEST_F(GamePanelTest, PauseAndSettingsOpenTheirPanels) {
  ASSERT_TRUE(Click(panel->settingBtn.get()));
  EXPECT_NE(UIManager::Instance().GetPanel<SettingPanel>(), nullptr);
  UIManager::Instance().HidePanel<SettingPanel>();
  Run(0.6);
  ASSERT_TRUE(Click(panel->pauseBtn.get()));
  EXPECT_NE(UIManager::Instance().GetPanel<PausePanel>(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(GamePanelTest, TheBackKeyPausesAndResumes) {
  PressEscape();
  PausePanel* pause = UIManager::Instance().GetPanel<PausePanel>();
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  Run(0.4);
  PressEscape();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Run(0.6);
  EXPECT_EQ(UIManager::Instance().GetPanel<PausePanel>(), nullptr);
}

TEST_F(GamePanelTest, OnceTheRunIsOverTheBackKeyLeavesTheResultAlone) {
  MConstants::isGameOver = true;
  PressEscape();
  EXPECT_EQ(UIManager::Instance().GetPanel<PausePanel>(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GamePanelTest, HidingPutsItAwayAtOnce) {
  UIManager::Instance().HidePanel<GamePanel>();
  EXPECT_FALSE(panel->gameObject().activeSelf());
  Run(0.6);
  EXPECT_EQ(UIManager::Instance().GetPanel<GamePanel>(), nullptr);
}

}  // namespace
}  // namespace game::testing

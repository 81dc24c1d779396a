// The in-level panel: pause and settings, and the back key.
#include "game/panels/game_panel.h"

#include "game/panels/pause_panel.h"
#include "game/panels/setting_panel.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

// Gives each test an open GamePanel with the run marked as still going; tests drive it through
// clicks or PressEscape and read the outcome from UIManager and the time scale.
class GamePanelTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The flag is static and outlives a test, so it is cleared before the panel opens.
    MConstants::isGameOver = false;
    panel = Open<GamePanel>();
  }
  void TearDown() override {
    // Key state is static too; a test that stops halfway through a press must not leave the key
    // down for the next one.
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
  // Outlasts the hide, so the settings panel is gone before the pause button is clicked.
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

TEST_F(GamePanelTest, TheBackKeyDuringTheDropOutPausesAgain) {
  PressEscape();
  Run(0.4);
  PressEscape();  // resume: the pause panel starts its half-second drop-out
  ASSERT_EQ(engine::Time::timeScale(), 1.0f);
  // Only 0.1 s of the half-second drop-out has passed, so the old pause panel still exists when
  // the key comes again.
  Run(0.1);
  host.ClearCalls();
  PressEscape();  // pressed again while it drops out
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  PausePanel* pause = UIManager::Instance().GetPanel<PausePanel>();
  ASSERT_NE(pause, nullptr);
  // Finding a panel is not enough, since the one dropping out could still be listed; it must also
  // not be on its way out.
  EXPECT_FALSE(pause->isHiding);
  for (const auto& c : host.calls()) EXPECT_NE(c.text, "108") << c.method << ": no second resume placement";
  // Longer than the 0.4 s left of the first drop-out, so a removal still pending from it would
  // show here.
  Run(1.0);
  EXPECT_NE(UIManager::Instance().GetPanel<PausePanel>(), nullptr) << "the new pause stays";
}

TEST_F(GamePanelTest, OnceTheRunIsOverTheBackKeyAndTheButtonsLeaveTheResultAlone) {
  MConstants::isGameOver = true;
  PressEscape();
  EXPECT_EQ(UIManager::Instance().GetPanel<PausePanel>(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The click results are not checked, because the buttons are hidden by now; only the absence of
  // a panel counts.
  Click(panel->pauseBtn.get());
  Click(panel->settingBtn.get());
  EXPECT_EQ(UIManager::Instance().GetPanel<PausePanel>(), nullptr);
  EXPECT_EQ(UIManager::Instance().GetPanel<SettingPanel>(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Nor do they stand over the results bar.
  EXPECT_FALSE(panel->pauseBtn->gameObject().activeInHierarchy());
  EXPECT_FALSE(panel->settingBtn->gameObject().activeInHierarchy());
  MConstants::isGameOver = false;  // the next run
  // One frame after the flag clears the buttons are back, without reopening the panel.
  Frame();
  EXPECT_TRUE(panel->pauseBtn->gameObject().activeInHierarchy());
  EXPECT_TRUE(panel->settingBtn->gameObject().activeInHierarchy());
}

TEST_F(GamePanelTest, HidingPutsItAwayAtOnce) {
  UIManager::Instance().HidePanel<GamePanel>();
  EXPECT_FALSE(panel->gameObject().activeSelf());
  Run(0.6);
  EXPECT_EQ(UIManager::Instance().GetPanel<GamePanel>(), nullptr);
}

}  // namespace
}  // namespace game::testing

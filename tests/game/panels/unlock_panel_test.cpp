// The level-unlock offer: one more level for a watched video; the level selection shows it when it is open.
#include "game/panels/unlock_panel.h"

#include "game/panels/level_panel.h"
#include "game/state/player_data_controller.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

// Plays the host's side of the unlock offer: a test sets the unlocked level count and opens the
// panel, then Answer presses the button and replies to the request. The outcome is read from
// BrawnManager, the alerts and the open level selection.
class UnlockPanelTest : public PanelTest {
 protected:
  void Answer(UnlockPanel* offer, bool watched) {
    // Cleared first, so that Last() can only be a call made by this press.
    host.ClearCalls();
    ASSERT_TRUE(Click(offer->unLockBtn.get()));
    ASSERT_NE(host.Last(), nullptr);
    EXPECT_EQ(host.Last()->method, "TestADShowVideo");
    EXPECT_EQ(host.Last()->text, "unLock");
    host.Answer(*host.Last(), watched ? "callMsg" : "callFail", watched ? "ok" : "");
    Frame();
  }
};

TEST_F(UnlockPanelTest, AWatchedVideoUnlocksTheNextLevelOnTheOpenLevelSelection) {
  ASSERT_NE(engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController")), nullptr);
  BrawnManager::Instance().Levels(2);
  MConstants::CurrentLevelNumber = 2;
  LevelPanel* levels = Open<LevelPanel>();
  // Indices start at 0: button 2 is level 3, still locked with two levels unlocked.
  ASSERT_FALSE(levels->levelButtons[2]->GetComponent<engine::ui::Button>()->interactable);
  Answer(Open<UnlockPanel>(), true);
  EXPECT_EQ(BrawnManager::Instance().Levels(), 3);
  // The selection was opened before the unlock, so its button has to change while it is on show.
  EXPECT_TRUE(levels->levelButtons[2]->GetComponent<engine::ui::Button>()->interactable);
  EXPECT_EQ(Calls("ADShowAlert", "Congratulations on successfully unlocking the next level!").size(), 1u);
  Run(0.6);
  EXPECT_EQ(UIManager::Instance().GetPanel<UnlockPanel>(), nullptr);
}

TEST_F(UnlockPanelTest, WithoutTheLevelSelectionOrTheVideoNothingBreaks) {
  BrawnManager::Instance().Levels(2);
  UnlockPanel* offer = Open<UnlockPanel>();
  Answer(offer, false);
  EXPECT_EQ(BrawnManager::Instance().Levels(), 2);
  EXPECT_EQ(Calls("ADShowAlert", "Unlock level failed!").size(), 1u);
  // Presses the same offer again, so a refused video must leave it open and clickable.
  Answer(offer, true);  // no level selection open
  EXPECT_EQ(BrawnManager::Instance().Levels(), 3);
}

}  // namespace
}  // namespace game::testing

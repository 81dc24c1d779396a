// The classic congratulation popup: the reward on show; collecting pays and saves.
#include "game/level/congrats_popup.h"

#include "engine/ui/event_system.h"
#include "tests/game/level/level_end_fixture.h"

namespace game::testing {
namespace {

class CongratsPopupTest : public LevelEndTest {};

TEST_F(CongratsPopupTest, CollectingPaysTheRewardAndClosesThePopup) {
  EndRun(false);
  Data().PlayerGold = 40;
  engine::GameObject& popup = gameOver->transform().Find("Congrats")->gameObject();
  auto* congrats = popup.GetComponent<CongratsPopup>();
  // Set before the popup is switched on, because the text is checked straight after activation,
  // with no frame in between.
  congrats->Reward = 75;
  popup.SetActive(true);
  EXPECT_EQ(congrats->requiredCoins->text, "75");
  ASSERT_TRUE(engine::ui::SimulateClick(popup.transform().Find("CollectBtn")->gameObject()));
  // 40 in hand plus the reward of 75 makes 115. The next line wants the same sum in the saved
  // record, so paying without saving would fail.
  EXPECT_EQ(Data().PlayerGold, 115);
  EXPECT_EQ(Saved().PlayerGold, 115);
  EXPECT_EQ(Data().Rank, 1);
  EXPECT_FALSE(popup.activeSelf());
}

// The frame after Destroy lets the removal take effect. giveReward is then called directly, and
// must log and return without a record to pay into.
TEST_F(CongratsPopupTest, WithoutTheSaveRecordNothingIsPaid) {
  engine::Destroy(&PlayerDataController::Instance->gameObject());
  Frame();
  engine::Debug::Capture log;
  engine::GameObject::Create("Congrats")->AddComponent<CongratsPopup>()->giveReward();
  EXPECT_TRUE(log.Contains("nothing is paid"));
}

}  // namespace
}  // namespace game::testing

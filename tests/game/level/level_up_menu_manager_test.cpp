// The classic rank-up popup: the reward and the next rank on show; collecting pays, ranks up and saves.
#include "game/level/level_up_menu_manager.h"

#include "engine/ui/event_system.h"
#include "tests/game/level/level_end_fixture.h"

namespace game::testing {
namespace {

// Checks the popup in two ways: built by hand with a chosen reward, and as the child of the
// results screen that a finished run leaves behind. In both, the popup is activated first, which
// fills its texts, and is then collected, by a direct giveReward call or by a simulated button
// click. Effects are read from the live record through Data(), and the first test also reads
// Saved() to see that they were stored.
class LevelUpMenuManagerTest : public LevelEndTest {
 protected:
  /// A popup of its own, with its two texts.
  LevelUpMenuManager* MakePopup(int reward) {
    engine::GameObject* g = engine::GameObject::Create("RankUp", true);
    // Kept inactive until the texts and the reward are assigned, because the popup fills its texts
    // when it is switched on.
    g->SetActive(false);
    auto text = [&](const char* name) {
      engine::GameObject* t = engine::GameObject::Create(name, true);
      t->transform().SetParent(&g->transform(), false);
      return t->AddComponent<engine::ui::Text>();
    };
    auto* popup = g->AddComponent<LevelUpMenuManager>();
    popup->requiredCoins = text("Reward");
    popup->rankText = text("Rank");
    popup->Reward = reward;
    g->SetActive(true);
    return popup;
  }
};

TEST_F(LevelUpMenuManagerTest, ItShowsWhatItPaysAndCollectingRanksUp) {
  struct Case {
    int reward, rank;
  };
  // The first case goes from 300 gold and rank 1 to 350 and rank 2, the second to 420 and rank 8.
  for (Case k : {Case{50, 1}, Case{120, 7}}) {
    SCOPED_TRACE(k.reward);
    Data().Rank = k.rank;
    Data().PlayerGold = 300;
    LevelUpMenuManager* popup = MakePopup(k.reward);
    EXPECT_EQ(popup->requiredCoins->text, std::to_string(k.reward));
    EXPECT_EQ(popup->rankText->text, std::to_string(k.rank + 1));
    popup->giveReward();
    EXPECT_EQ(Data().PlayerGold, 300 + k.reward);
    EXPECT_EQ(Data().Rank, k.rank + 1);
    EXPECT_EQ(Saved().Rank, k.rank + 1);
    EXPECT_EQ(Saved().PlayerGold, 300 + k.reward);
  }
}

TEST_F(LevelUpMenuManagerTest, TheResultsBarsCollectButtonPaysAndClosesThePopup) {
  EndRun(true);
  // Read after the run has ended, so that the comparison below measures only what the popup pays.
  const int gold = Data().PlayerGold;
  engine::GameObject& popup = gameOver->transform().Find("RankUp")->gameObject();
  popup.SetActive(true);
  EXPECT_EQ(popup.GetComponent<LevelUpMenuManager>()->requiredCoins->text, "50");
  ASSERT_TRUE(engine::ui::SimulateClick(popup.transform().Find("CollectBtn")->gameObject()));
  EXPECT_EQ(Data().PlayerGold, gold + 50);
  EXPECT_EQ(Data().Rank, 2);
  EXPECT_FALSE(popup.activeSelf());
}

}  // namespace
}  // namespace game::testing

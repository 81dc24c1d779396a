// The defaults object as shipped (assets/Prefabs/PlayerDataDefaults.json): what a first start is built from.
#include "game/state/player_data.h"

#include "tests/game/state/state_fixture.h"

namespace game {
namespace {

using PlayerDataDefaults = StateFixture;

TEST_F(PlayerDataDefaults, FiveCarsThreeEnvironmentsFifteenLevels) {
  engine::GameObject* g = engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataDefaults"));
  ASSERT_NE(g, nullptr);
  const PlayerData* pd = g->GetComponent<PlayerData>();
  ASSERT_NE(pd, nullptr);
  EXPECT_EQ(pd->TotalLevels, 15);
  EXPECT_GT(pd->PlayerGold, 0);
  EXPECT_GT(pd->PlayerCash, 0);
  ASSERT_EQ(pd->CarsList.size(), 5u);
  ASSERT_EQ(pd->envioronmentList.size(), 3u);
  // Full garage bars: speed 220, acceleration 50, control 100, nitro 100. Five upgrades of ten percent each must
  // still fit, and every car needs a price for its next upgrade.
  const double fiveUpgrades = 1.1 * 1.1 * 1.1 * 1.1 * 1.1;
  for (std::size_t i = 0; i < pd->CarsList.size(); ++i) {
    SCOPED_TRACE(i);
    const DataContainerCar* c = pd->CarsList[i].get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ID, static_cast<int>(i) + 1);
    EXPECT_EQ(c->isLocked, i != 0);
    EXPECT_EQ(c->UnlockPrice == 0, i == 0);
    if (i > 0) {
      EXPECT_GT(c->UnlockPrice, pd->CarsList[i - 1]->UnlockPrice);
    }
    EXPECT_GT(c->UpgradePrice, 0);
    EXPECT_FALSE(c->isFullyUpgraded);
    const std::pair<float, float> ratings[] = {{c->Speed, 220}, {c->Acceleration, 50}, {c->Control, 100}, {c->N2O, 100}};
    for (auto [value, full] : ratings) {
      EXPECT_GT(value, 0);
      EXPECT_LE(value * fiveUpgrades, full);
    }
  }
  for (std::size_t i = 0; i < pd->envioronmentList.size(); ++i) {
    EXPECT_EQ(pd->envioronmentList[i]->ID, static_cast<int>(i) + 1);
    EXPECT_EQ(pd->envioronmentList[i]->isLocked, i != 0);
  }
}

}  // namespace
}  // namespace game

// The worlds: a locked one with too little gold, buying one (which drives there at once), and the lock overlays.
#include "game/menus/enviornment_selection_menu.h"

#include <gtest/gtest.h>

#include "engine/render/render_settings.h"
#include "game/track/environment_look.h"
#include "game/level/levels_manager.h"
#include "game/menus/mode_selection_menu.h"
#include "game/menus/out_of_cash_menu.h"
#include "tests/game/menus/menus_fixture.h"

namespace game::testing {
namespace {

// Opens the shipped world screen from the garage and clicks worlds that are locked, once with too
// little gold and once with enough. OpenWorlds walks the same menus a player would, and the tests
// then compare the popups, the live record and the saved record. The buying test follows the
// purchase on into the loaded level.
class EnviornmentSelectionMenuTest : public MenusTest {
 protected:
  EnviornmentSelectionMenu* OpenWorlds() {
    menus = OpenGarage();
    if (!menus) return nullptr;
    menus->openGameModesMenu();
    if (auto* modes = Get<ModeSelectionMenu>("Screens/ModeSelect")) modes->SelectMode(2);
    Frame();
    return Get<EnviornmentSelectionMenu>("Screens/EnvironmentSelect");
  }
  // Takes the world's number from 1, as in the object names Env1 and Env2; the list itself counts
  // from 0.
  PlayerEnvironment& Env(int n) { return Data().envioronmentList[static_cast<size_t>(n - 1)]; }
  MainMenuManager* menus = nullptr;
};

TEST_F(EnviornmentSelectionMenuTest, ALockedWorldWithTooLittleGoldShowsItsShortfall) {
  Data().PlayerGold = 500;
  ASSERT_TRUE(Env(2).isLocked);
  EnviornmentSelectionMenu* worlds = OpenWorlds();
  ASSERT_NE(worlds, nullptr);
  EXPECT_TRUE(At("Screens/EnvironmentSelect/Environments/Env2/Lock")->activeSelf());
  EXPECT_FALSE(At("Screens/EnvironmentSelect/Environments/Env1/Lock")->activeSelf());
  EXPECT_EQ(TextAt("Screens/EnvironmentSelect/Environments/Env2/Lock/Price/Value"), std::to_string(Env(2).UnlockPrice));

  // Set to the opposite of the expected value, so the check below proves that the click on a world
  // cleared it.
  OutOfCashMenu::isCarBuy = true;
  ASSERT_TRUE(Click(At("Screens/EnvironmentSelect/Environments/Env2")));
  // The click selects the world even though it is still locked.
  EXPECT_EQ(Data().CurrentEnvironment, 2);
  ASSERT_TRUE(Visible(menus, SubMenuNames::OUT_OF_CASH));
  EXPECT_FALSE(OutOfCashMenu::isCarBuy);
  EXPECT_EQ(TextAt("Popups/OutOfCash/Card/Required/Value"), std::to_string(Env(2).UnlockPrice - 500));
  EXPECT_EQ(TextAt("Popups/OutOfCash/Card/Total/Value"), "500");
  // Gives a wrongly started level load time to show up before the scene is checked.
  Run(0.5);
  EXPECT_EQ(Scene(), "UIScene");
  EXPECT_TRUE(Env(2).isLocked);
}

TEST_F(EnviornmentSelectionMenuTest, BuyingAWorldPaysUnlocksSavesAndDrivesThereInItsLook) {
  // The extra 250 is what must remain after paying, in the live record, in the save and on the
  // counter.
  Data().PlayerGold = Env(2).UnlockPrice + 250;
  // Level 2 is selected and unlocked beforehand, because buying the world starts the selected
  // level directly.
  Data().currentSelectLevel = 2;
  Data().LastUnlockedLevel = 2;
  EnviornmentSelectionMenu* worlds = OpenWorlds();
  ASSERT_NE(worlds, nullptr);
  ASSERT_TRUE(Click(At("Screens/EnvironmentSelect/Environments/Env2")));
  ASSERT_TRUE(Visible(menus, SubMenuNames::ENV_UNLOCK_POPUP));
  EXPECT_EQ(TextAt("Popups/EnvUnlock/Card/Price/Value"), std::to_string(Env(2).UnlockPrice));
  ASSERT_TRUE(Click(At("Popups/EnvUnlock/Card/YesButton")));
  EXPECT_EQ(Data().PlayerGold, 250);
  EXPECT_FALSE(Env(2).isLocked);
  EXPECT_FALSE(Saved().envioronmentList[1].isLocked);
  EXPECT_EQ(Saved().PlayerGold, 250);
  EXPECT_EQ(menus->PlayerGoldText->text, "250");
  EXPECT_TRUE(Visible(menus, SubMenuNames::LOADING));
  // The manager can still be missing while the scene loads, so it is checked for null before its
  // level is compared. Levels[1] is level 2.
  ASSERT_TRUE(RunUntil([&] {
    LevelsManager* levels = LevelsManager::instance.get();
    return Scene() == MConstants::Env_2 && levels && levels->CurrentLevel() == levels->Levels[1].get();
  })) << "level 2 in the bought world";
  Run(0.2);
  auto entries = EnvironmentLook::Load();
  ASSERT_GE(entries.size(), 2u);
  engine::RenderSettings* rs = engine::RenderSettings::active();
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(rs->fogColor, entries[1].look.fogColor) << "the world's look is laid over the level";
}

}  // namespace
}  // namespace game::testing

// The mode screen: free ride, levels and the third world's scene.
#include "game/menus/mode_selection_menu.h"

#include <gtest/gtest.h>

#include "game/level/levels_manager.h"
#include "game/state/m_constants.h"
#include "tests/game/menus/menus_fixture.h"

namespace game::testing {
namespace {

// Reaches the mode screen the way a player does, through the hub's garage button, and keeps the
// menu manager in `menus` so that a test can read which screen or popup is up after a choice.
class ModeSelectionMenuTest : public MenusTest {
 protected:
  // Gives null when the garage did not open, and `menus` is null in that case too, so a test
  // asserts the result before it touches either.
  ModeSelectionMenu* OpenModes() {
    menus = OpenGarage();
    if (!menus) return nullptr;
    menus->openGameModesMenu();
    return Get<ModeSelectionMenu>("Screens/ModeSelect");
  }
  MainMenuManager* menus = nullptr;
};

TEST_F(ModeSelectionMenuTest, FreeRideLoadsTheFreeDrivePlateauUnderTheLoadingPopup) {
  ModeSelectionMenu* modes = OpenModes();
  ASSERT_NE(modes, nullptr);
  ASSERT_TRUE(Click(At("Screens/ModeSelect/FreeRide")));
  EXPECT_EQ(MConstants::CurrentGameMode, GAME_MODES::FREE);
  EXPECT_TRUE(Visible(menus, SubMenuNames::LOADING));
  // Waits for the level manager as well as the scene's name, so the wait ends with the level's own
  // object in place.
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Vaulter_Levels" && LevelsManager::instance; }));
}

TEST_F(ModeSelectionMenuTest, LevelsGoOnToTheWorldsAndOtherIdsDoNothing) {
  ModeSelectionMenu* modes = OpenModes();
  ASSERT_NE(modes, nullptr);
  // Starting from FREE makes a wrongly accepted id visible, and shows below that the Levels button
  // really switches to LEVEL.
  MConstants::CurrentGameMode = GAME_MODES::FREE;
  modes->SelectMode(7);
  EXPECT_EQ(Shown(menus), static_cast<int>(MenuNames::MODE_SELCT_MENU));
  EXPECT_EQ(MConstants::CurrentGameMode, GAME_MODES::FREE);
  ASSERT_TRUE(Click(At("Screens/ModeSelect/Levels")));
  EXPECT_EQ(MConstants::CurrentGameMode, GAME_MODES::LEVEL);
  EXPECT_EQ(Shown(menus), static_cast<int>(MenuNames::ENVIORNMENT_SELECTION));
  EXPECT_FALSE(menus->isSubMenuVisible);
}

TEST_F(ModeSelectionMenuTest, ModeThreeLoadsTheThirdWorldsSceneAtOnceKeepingTheMode) {
  ModeSelectionMenu* modes = OpenModes();
  ASSERT_NE(modes, nullptr);
  MConstants::CurrentGameMode = GAME_MODES::FREE;
  modes->SelectMode(3);
  EXPECT_FALSE(menus->isSubMenuVisible) << "no loading popup";
  ASSERT_TRUE(RunUntil([&] { return Scene() == MConstants::Env_3 && LevelsManager::instance; }));
  EXPECT_EQ(MConstants::CurrentGameMode, GAME_MODES::FREE);
}

}  // namespace
}  // namespace game::testing

// The classic level grid on the shipped world-and-level screen: one button per level file, the four faces of a
// button, stars, the video unlock of the next level, and a click that drives the level in the chosen world.
#include "game/menus/level_selection_menu_manager.h"

#include <gtest/gtest.h>

#include "game/level/levels_manager.h"
#include "game/menus/mode_selection_menu.h"
#include "game/state/m_constants.h"
#include "tests/game/menus/menus_fixture.h"

namespace game::testing {
namespace {

// Opens the level grid through the garage and the mode screen, then checks its buttons against the
// level files and the player's record. The tests fill the record before OpenGrid, since the grid
// shows what it finds there. Clicks are then followed into the video reward, the record, the save
// file or the loaded level. Level numbers start at 1, while levelsList, StarsList and Levels count
// from 0.
class LevelSelectionMenuManagerTest : public MenusTest {
 protected:
  /// The garage, then the level mode: the world-and-level screen with its grid.
  LevelSelectionMenuManager* OpenGrid() {
    menus = OpenGarage();
    if (!menus) return nullptr;
    menus->openGameModesMenu();
    auto* modes = Get<ModeSelectionMenu>("Screens/ModeSelect");
    if (!modes) return nullptr;
    modes->SelectMode(2);
    Frame();
    return LevelSelectionMenuManager::Instance.get();
  }
  enum Face { Normal, Current, VideoLock, Lock };
  // Adds up the four active flags to make sure exactly one face shows. The expectation does not
  // stop the test, so with none active the answer falls through to Normal.
  static Face FaceOf(const LevelUIController& l) {
    const bool normal = l.levelButton->gameObject().activeSelf(), current = l.levelButtonCurrent->gameObject().activeSelf();
    const bool video = l.freeLockedImage->activeSelf(), lock = l.lockImage->activeSelf();
    EXPECT_EQ(normal + current + video + lock, 1) << "level " << l.levelID << " shows one face";
    return current ? Current : video ? VideoLock : lock ? Lock : Normal;
  }
  MainMenuManager* menus = nullptr;
};

TEST_F(LevelSelectionMenuManagerTest, TheGridHasOneButtonPerLevelFileInOrder) {
  LevelSelectionMenuManager* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(Shown(menus), static_cast<int>(MenuNames::ENVIORNMENT_SELECTION));
  const int files = LevelSelectionMenuManager::LevelFileCount();
  EXPECT_GE(files, 7);
  // Must hold before the loop, which indexes the list by the file count.
  ASSERT_EQ(static_cast<int>(grid->levelsList.size()), files);
  for (int i = 0; i < files; ++i) {
    EXPECT_EQ(grid->levelsList[static_cast<size_t>(i)]->levelID, i + 1);
    EXPECT_EQ(grid->levelsList[static_cast<size_t>(i)]->levelNoText->text, std::to_string(i + 1));
  }
  // The last counted file exists and the next number does not, so the count stops at the real end
  // of the numbering.
  EXPECT_TRUE(engine::Resources::Exists("levels/level" + std::to_string(files), ".json"));
  EXPECT_FALSE(engine::Resources::Exists("levels/level" + std::to_string(files + 1), ".json"));
}

TEST_F(LevelSelectionMenuManagerTest, FacesAndStarsFollowTheUnlockedAndSelectedLevels) {
  Data().LastUnlockedLevel = 5;
  Data().currentSelectLevel = 3;
  Data().StarsList.assign(15, 0);
  // Index 1 is level 2, so levels 2 and 3 have two and three stars and level 1 has none.
  Data().StarsList[1] = 2;
  Data().StarsList[2] = 3;
  LevelSelectionMenuManager* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3) << "the grid takes the selected level";
  // With 5 unlocked and 3 selected, level 6 is the next one and offers the video, while level 7 is
  // plainly locked.
  const Face faces[] = {Normal, Normal, Current, Normal, Normal, VideoLock, Lock};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(FaceOf(*grid->levelsList[static_cast<size_t>(i)]), faces[i]) << "level " << i + 1;

  struct Stars {
    int level;
    int earned;
  };
  for (Stars c : {Stars{1, 0}, Stars{2, 2}, Stars{3, 3}}) {
    const LevelUIController& l = *grid->levelsList[static_cast<size_t>(c.level - 1)];
    ASSERT_EQ(l.starsList.size(), 3u);
    // Earned slots fill from the left with sprite 0 and the rest take sprite 1: two stars give 0,
    // 0, 1.
    for (int s = 0; s < 3; ++s)
      EXPECT_EQ(l.starsList[static_cast<size_t>(s)]->sprite, l.starsSpriteList[s < c.earned ? 0 : 1])
          << "level " << c.level << " slot " << s;
  }
}

TEST_F(LevelSelectionMenuManagerTest, AFarLockedLevelDoesNothingAndTheNextOneIsUnlockedByAVideo) {
  Data().LastUnlockedLevel = 5;
  Data().currentSelectLevel = 5;
  LevelSelectionMenuManager* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  // Drops the calls made while the menus opened, so the empty check below sees only what the click
  // causes.
  host.ClearCalls();
  // Level 7 is two past the last unlocked level. The handler is called directly, without going
  // through a button.
  grid->onLevelClick(*grid->levelsList[6]);
  Run(0.2);
  EXPECT_TRUE(host.calls().empty());
  EXPECT_FALSE(menus->isSubMenuVisible);
  EXPECT_EQ(Scene(), "UIScene");

  // Refused first, then watched.
  ASSERT_TRUE(Click(grid->levelsList[5]->freeLockedImage.get()));
  ASSERT_EQ(Calls("TestADShowVideo", "UnlockLevel").size(), 1u);
  AnswerVideo(false);
  EXPECT_EQ(Data().LastUnlockedLevel, 5);
  EXPECT_EQ(Calls("ADShowAlert", "Watch the full video to get rewarded!").size(), 1u);
  // The refused video leaves the level locked but its button usable, so the same click asks again.
  ASSERT_TRUE(Click(grid->levelsList[5]->freeLockedImage.get()));
  AnswerVideo(true);
  EXPECT_EQ(Data().LastUnlockedLevel, 6);
  EXPECT_EQ(Data().currentSelectLevel, 6);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 6);
  EXPECT_EQ(Saved().LastUnlockedLevel, 6);
  EXPECT_EQ(Saved().currentSelectLevel, 6);
  // The selection moves to level 6, so level 5 falls back to the normal face and the video offer
  // moves on to level 7.
  EXPECT_EQ(FaceOf(*grid->levelsList[4]), Normal);
  EXPECT_EQ(FaceOf(*grid->levelsList[5]), Current);
  EXPECT_EQ(FaceOf(*grid->levelsList[6]), VideoLock);
  EXPECT_EQ(Scene(), "UIScene") << "unlocking does not start the level";
}

TEST_F(LevelSelectionMenuManagerTest, AnUnlockedLevelIsDrivenInTheChosenWorld) {
  Data().LastUnlockedLevel = 4;
  Data().CurrentEnvironment = 3;
  // The chosen world has to be unlocked too, or the level would not be driven there.
  Data().envioronmentList[2].isLocked = false;
  LevelSelectionMenuManager* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  // Level 3 is unlocked but not the selected one, so its normal button is the one showing.
  ASSERT_TRUE(Click(grid->levelsList[2]->levelButton.get()));
  EXPECT_EQ(Data().currentSelectLevel, 3);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3);
  EXPECT_TRUE(Visible(menus, SubMenuNames::LOADING));
  ASSERT_TRUE(RunUntil([&] {
    LevelsManager* levels = LevelsManager::instance.get();
    return Scene() == "Vaulter_Levels" && levels && levels->CurrentLevel() == levels->Levels[2].get();
  })) << "level 3 in the gameplay scene";
  EXPECT_EQ(Data().CurrentEnvironment, 3) << "the world stays the one chosen";
  EXPECT_EQ(MConstants::CurrentGameMode, GAME_MODES::LEVEL);
  EXPECT_TRUE(ClassicRun::active);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// The fixture from the block above is still visible: reopening an unnamed namespace in the same
// source file continues the same one.
TEST_F(LevelSelectionMenuManagerTest, AWorldLookedAtButNotBoughtIsNotDrivenIn) {
  Data().PlayerGold = 100;
  LevelSelectionMenuManager* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  engine::GameObject* mark1 = At("Screens/EnvironmentSelect/Environments/Env1/Selected");
  engine::GameObject* mark3 = At("Screens/EnvironmentSelect/Environments/Env3/Selected");
  ASSERT_TRUE(mark1 && mark3);
  EXPECT_TRUE(mark1->activeSelf());
  ASSERT_TRUE(Click(At("Screens/EnvironmentSelect/Environments/Env3")));
  ASSERT_TRUE(Visible(menus, SubMenuNames::OUT_OF_CASH));
  menus->CloseSubMenu();
  // Lets the world marks catch up after the popup closes, before they are read.
  Frame();
  EXPECT_FALSE(mark3->activeSelf()) << "a locked world is not marked as the one driven in";
  // Level 1 is the selected level here, so the click goes to its current-level button.
  ASSERT_TRUE(Click(grid->levelsList[0]->levelButtonCurrent.get()));
  // The click on world 3 was only a look; starting a level goes back to world 1.
  EXPECT_EQ(Data().CurrentEnvironment, 1);
  Frame();
  EXPECT_TRUE(mark1->activeSelf());
}

}  // namespace
}  // namespace game::testing

// The gameplay scene turns the chosen level number into one active level.
#include "game/level/levels_manager.h"

#include "engine/physics/physics.h"
#include "game/level/player_car_spawner.h"
#include "game/state/player_data_controller.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// Loads the real gameplay scene again and again with different values in the MConstants statics,
// then inspects what LevelsManager switched on. The statics, and the save record where one is
// used, have to be set before LoadScene, and results are read only after a frame has run. Level
// numbers count from 1 while the Levels list counts from 0, so level n is entry n - 1.
class LevelsManagerTest : public GameTest {
 protected:
  // Reads each level's own active flag in list order, so the result can be compared as a whole and
  // a second active level shows up as well as a missing one.
  std::vector<bool> ActiveLevels() {
    std::vector<bool> out;
    for (auto& l : LevelsManager::instance->Levels) out.push_back(l->gameObject().activeSelf());
    return out;
  }
};

TEST_F(LevelsManagerTest, StartingALevelActivatesOnlyThatLevel) {
  for (int n : {3, 1, 7, 12}) {
    SCOPED_TRACE(n);
    MConstants::CurrentLevelNumber = n;
    engine::SceneManager::LoadScene("Vaulter_Levels");
    Frame();
    ASSERT_EQ(Scene(), "Vaulter_Levels");
    ASSERT_TRUE(LevelsManager::instance);
    ASSERT_EQ(LevelsManager::instance->Levels.size(), 15u);
    std::vector<bool> expected(15, false);
    // Level 3, for example, must set entry 2 and leave the other fourteen false.
    expected[static_cast<size_t>(n - 1)] = true;
    EXPECT_EQ(ActiveLevels(), expected);
    EXPECT_FALSE(LevelsManager::instance->freeModeLevel->activeSelf());
    EXPECT_EQ(LevelsManager::instance->CurrentLevel(), LevelsManager::instance->Levels[static_cast<size_t>(n - 1)].get());
  }
}

TEST_F(LevelsManagerTest, FreeModeActivatesTheFreeDriveLevelInstead) {
  MConstants::CurrentGameMode = GAME_MODES::FREE;
  MConstants::CurrentLevelNumber = 2;
  engine::SceneManager::LoadScene("Vaulter_Levels");
  Frame();
  ASSERT_TRUE(LevelsManager::instance);
  // The level number is still 2 here, so this shows that the game mode takes precedence over it.
  EXPECT_EQ(ActiveLevels(), std::vector<bool>(15, false));
  EXPECT_TRUE(LevelsManager::instance->freeModeLevel->activeSelf());
}

TEST_F(LevelsManagerTest, EveryLevelHasAStartPointWithGroundUnderIt) {
  for (int n = 0; n <= 15; ++n) {  // 0: free drive
    SCOPED_TRACE(n);
    MConstants::CurrentGameMode = n == 0 ? GAME_MODES::FREE : GAME_MODES::LEVEL;
    MConstants::CurrentLevelNumber = n == 0 ? 1 : n;
    engine::SceneManager::LoadScene("Vaulter_Levels");
    Frame();
    Frame();
    ASSERT_TRUE(LevelsManager::instance);
    engine::GameObject* level = n == 0 ? LevelsManager::instance->freeModeLevel.get()
                                       : &LevelsManager::instance->Levels[static_cast<size_t>(n - 1)]->gameObject();
    ASSERT_NE(level, nullptr);
    engine::Transform* startPoint = level->transform().Find("StartPoint");
    ASSERT_NE(startPoint, nullptr);
    // Free drive starts at the levels' start points: each of them has to stand on the free-drive ground too.
    std::vector<engine::Vector3> points;
    // In free drive this collects all fifteen level start points; otherwise only the level's own
    // one is tested.
    if (n == 0)
      for (auto& l : LevelsManager::instance->Levels) points.push_back(l->LastKnownPosition->transform().position());
    else
      points.push_back(startPoint->position());
    for (engine::Vector3 p : points) {
      engine::RaycastHit hit;
      // The ray starts 0.2 above the point, so a point lying exactly on the surface still hits,
      // and with a length of 5 it reaches 4.8 below it. Triggers are ignored because a trigger
      // volume would otherwise pass for ground.
      ASSERT_TRUE(engine::Physics::Raycast(p + engine::Vector3{0, 0.2f, 0}, engine::Vector3{0, -1, 0}, hit, 5.0f,
                                           engine::Physics::DefaultRaycastLayers,
                                           engine::QueryTriggerInteraction::Ignore))
          << p.x << ", " << p.y << ", " << p.z;
      // A hit on something with a rigid body would mean that the point rests on a movable object.
      EXPECT_FALSE(hit.rigidbody);  // the ground, not a car
    }
  }
}

// Nothing else ever changes the record's mode: starting a race brings its opponents, starting any other level (or
// free drive) runs without them, whatever the last run left in the record.
TEST_F(LevelsManagerTest, ARaceLevelTurnsOnWithItsOpponentsAndOtherLevelsWithout) {
  engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController"));
  ASSERT_TRUE(PlayerDataController::Instance);
  struct Case {
    int level;  // 0: free drive
    int modeBefore, modeAfter;
    size_t opponents;
  };
  // The mode before a start is always the opposite of the one expected after it, so a case cannot
  // pass on a leftover value. Levels 9, 11 and 14 have to turn 1 into 2 and bring 4, 3 and 5
  // opponents; the others have to turn 2 into 1.
  const Case cases[] = {{9, 1, 2, 4}, {11, 1, 2, 3}, {14, 1, 2, 5}, {8, 2, 1, 0}, {1, 2, 1, 0}, {0, 2, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    PlayerDataController::Instance->playerData.CurrentMode = c.modeBefore;
    MConstants::CurrentGameMode = c.level == 0 ? GAME_MODES::FREE : GAME_MODES::LEVEL;
    MConstants::CurrentLevelNumber = c.level == 0 ? 1 : c.level;
    engine::SceneManager::LoadScene("Vaulter_Levels");
    Frame();
    ASSERT_TRUE(LevelsManager::instance);
    EXPECT_EQ(PlayerDataController::Instance->playerData.CurrentMode, c.modeAfter);
    // Free drive is checked for the mode alone; the opponent list below belongs to a numbered
    // level.
    if (c.level == 0) continue;
    Level* level = LevelsManager::instance->CurrentLevel();
    ASSERT_EQ(level->smartCarList.size(), c.opponents);
    // Set before the level turned on: its opponents were not switched off.
    for (auto& car : level->smartCarList) EXPECT_TRUE(car->activeSelf()) << car->name();
  }
}

TEST_F(LevelsManagerTest, StoryCameraOnlyForLevelsThatHaveOne) {
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE(n);
    MConstants::CurrentLevelNumber = n;
    engine::SceneManager::LoadScene("Vaulter_Levels");
    Frame();
    LevelsManager& lm = *LevelsManager::instance;
    engine::GameObject* story = lm.CurrentLevel()->storyCamera.get();
    // The return value has to tell whether the level has a story camera, so a level without one
    // must answer false.
    EXPECT_EQ(lm.ShowStoryCamera(), story != nullptr);
    if (story) {
      EXPECT_TRUE(story->activeSelf());
      // Hiding is tried only after showing, so the flag is seen to change in both directions.
      lm.HideStoryCamera();
      EXPECT_FALSE(story->activeSelf());
    }
  }
}

}  // namespace
}  // namespace game::testing

// The gameplay scene turns the chosen level number into one active level.
#include "game/level/levels_manager.h"

#include "game/level/player_car_spawner.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

class LevelsManagerTest : public GameTest {
 protected:
  std::vector<bool> ActiveLevels() {
    std::vector<bool> out;
    for (auto& l : LevelsManager::instance->Levels) out.push_back(l->gameObject().activeSelf());
    return out;
  }
};

TEST_F(LevelsManagerTest, StartingALevelActivatesOnlyThatLevel) {
  for (int n : {3, 1, 7}) {
    SCOPED_TRACE(n);
    MConstants::CurrentLevelNumber = n;
    engine::SceneManager::LoadScene("Vaulter_Levels");
    Frame();
    ASSERT_EQ(Scene(), "Vaulter_Levels");
    ASSERT_TRUE(LevelsManager::instance);
    ASSERT_EQ(LevelsManager::instance->Levels.size(), 7u);
    std::vector<bool> expected(7, false);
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
  EXPECT_EQ(ActiveLevels(), std::vector<bool>(7, false));
  EXPECT_TRUE(LevelsManager::instance->freeModeLevel->activeSelf());
}

TEST_F(LevelsManagerTest, EveryLevelHasAStartPointAndGroundUnderIt) {
  engine::SceneManager::LoadScene("Vaulter_Levels");
  Frame();
  ASSERT_TRUE(LevelsManager::instance);
  std::vector<engine::GameObject*> roots;
  for (auto& l : LevelsManager::instance->Levels) roots.push_back(&l->gameObject());
  roots.push_back(LevelsManager::instance->freeModeLevel.get());
  for (engine::GameObject* level : roots) {
    SCOPED_TRACE(level->name());
    engine::Transform* startPoint = level->transform().Find("StartPoint");
    engine::Transform* ground = level->transform().Find("Ground");
    ASSERT_NE(startPoint, nullptr);
    ASSERT_NE(ground, nullptr);
    engine::Vector3 p = startPoint->position(), g = ground->position(), s = ground->lossyScale();
    EXPECT_LE(std::abs(p.x - g.x), s.x / 2);
    EXPECT_LE(std::abs(p.z - g.z), s.z / 2);
    EXPECT_GT(p.y, g.y + s.y / 2 - 0.01f);  // above the ground's top
    EXPECT_LT(p.y, g.y + s.y / 2 + 2.0f);
  }
}

TEST_F(LevelsManagerTest, StoryCameraOnlyForLevelsThatHaveOne) {
  engine::SceneManager::LoadScene("Vaulter_Levels");
  MConstants::CurrentLevelNumber = 4;
  Frame();
  LevelsManager& lm = *LevelsManager::instance;
  EXPECT_FALSE(lm.ShowStoryCamera());
  engine::GameObject* story = engine::GameObject::Create("StoryCamera");
  story->SetActive(false);
  lm.CurrentLevel()->storyCamera = story;
  EXPECT_TRUE(lm.ShowStoryCamera());
  EXPECT_TRUE(story->activeSelf());
  lm.HideStoryCamera();
  EXPECT_FALSE(story->activeSelf());
}

}  // namespace
}  // namespace game::testing

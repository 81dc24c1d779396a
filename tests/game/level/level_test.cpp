// A level's opponents: switched off by the save record's CurrentMode 1, released one by one after the intro.
#include "game/level/level.h"

#include "game/state/player_data_controller.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

/// Stands in for the opponent car's driving component: records when it was switched on.
class FakeOpponent : public engine::Component {
 public:
  // The list is static, so every fake in the process writes to the same one and it outlives a
  // test; SetUp empties it. Each entry pairs the opponent's object name with the simulated time at
  // which it was switched on.
  static inline std::vector<std::pair<std::string, float>> enabledAt;
  void OnEnable() override { enabledAt.emplace_back(gameObject().name(), engine::Time::time()); }
};
REFLECT(FakeOpponent);

namespace {

// Level finds the component to switch on by a type name held in a static. SetUp points it at
// FakeOpponent and TearDown puts the real name back, since the change would otherwise carry over
// into later tests.
class LevelTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    FakeOpponent::enabledAt.clear();
    Level::opponentComponentType = "FakeOpponent";
  }
  void TearDown() override {
    Level::opponentComponentType = "TavikSmartAICar";
    GameTest::TearDown();
  }

  /// An inactive level object with `cars` opponents whose driving components start switched off.
  Level* MakeLevel(int cars) {
    engine::GameObject* root = engine::GameObject::Create("Level");
    // The root stays inactive while the lists are filled, so the level wakes only when a test
    // activates it, with its opponents and intro camera already in place.
    root->SetActive(false);
    Level* level = root->AddComponent<Level>();
    for (int i = 0; i < cars; ++i) {
      engine::GameObject* car = engine::GameObject::Create("Opponent" + std::to_string(i));
      car->transform().SetParent(&root->transform());
      // Switched off before the root is ever active, so OnEnable can only fire once the component
      // is enabled on an active car.
      car->AddComponent<FakeOpponent>()->enabled(false);
      level->smartCarList.push_back(car);
    }
    engine::GameObject* cam = engine::GameObject::Create("IntroCamera");
    cam->transform().SetParent(&root->transform());
    level->CamerasList.push_back(cam);
    return level;
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  void SaveController(int currentMode) {
    engine::GameObject* g = engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController"));
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(PlayerDataController::Instance);
    PlayerDataController::Instance->playerData.CurrentMode = currentMode;
  }
};

TEST_F(LevelTest, CurrentModeOneSwitchesOpponentsOffAndReleasingThemLaterLeavesThemOff) {
  SaveController(1);
  Level* level = MakeLevel(2);
  level->gameObject().SetActive(true);
  for (auto& car : level->smartCarList) EXPECT_FALSE(car->activeSelf());

  level->DeActiveCameras();
  // Releases are 1.5 s apart starting at once, so the two cars go at 0 s and 1.5 s, well within
  // the 3 s.
  Run(3.0);
  EXPECT_EQ(level->releasedCars(), 2);
  for (auto& car : level->smartCarList) {
    EXPECT_FALSE(car->activeSelf());                             // still off...
    EXPECT_TRUE(car->GetComponent<FakeOpponent>()->enabled());  // ...with its component enabled
  }
  // OnEnable needs an active object as well as an enabled component.
  EXPECT_TRUE(FakeOpponent::enabledAt.empty());  // so no opponent ever drives
}

TEST_F(LevelTest, OtherModesKeepOpponentsAndWithoutAControllerToo) {
  // The value -1 stands for the run in which no controller is created.
  for (int mode : {0, 2, -1}) {
    SCOPED_TRACE(mode);
    if (mode >= 0) SaveController(mode);
    Level* level = MakeLevel(2);
    level->gameObject().SetActive(true);
    for (auto& car : level->smartCarList) EXPECT_TRUE(car->activeSelf());
    rt.Clear();
  }
}

TEST_F(LevelTest, OpponentsAreReleasedEveryOneAndAHalfSecondsInListOrder) {
  Level* level = MakeLevel(3);
  level->gameObject().SetActive(true);
  Run(0.5);
  const float t = engine::Time::time();
  level->DeActiveCameras();
  EXPECT_FALSE(level->CamerasList[0]->activeSelf());
  Run(4.0);
  ASSERT_EQ(FakeOpponent::enabledAt.size(), 3u);
  const char* order[] = {"Opponent0", "Opponent1", "Opponent2"};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(FakeOpponent::enabledAt[k].first, order[k]);
    // Measured from the DeActiveCameras call, the releases are due at 0, 1.5 and 3 s, each within
    // a thirtieth of a second. The 4 s run leaves a second to spare after the last.
    EXPECT_NEAR(FakeOpponent::enabledAt[k].second - t, 1.5f * static_cast<float>(k), 1.0f / 30.0f);
  }
  EXPECT_EQ(level->releasedCars(), 3);
}

TEST_F(LevelTest, AnOpponentWithoutItsDrivingComponentIsSkippedWithAWarning) {
  Level* level = MakeLevel(1);
  level->smartCarList[0]->GetComponent<FakeOpponent>()->enabled(true);
  Destroy(level->smartCarList[0]->GetComponent<FakeOpponent>());
  Frame();
  level->gameObject().SetActive(true);
  engine::Debug::Capture log;
  level->activeCars();
  EXPECT_TRUE(log.Contains("FakeOpponent"));
  // The count moves on past a skipped car, so one broken opponent does not hold up those behind
  // it.
  EXPECT_EQ(level->releasedCars(), 1);
  level->activeCars();  // past the end: nothing
  EXPECT_EQ(level->releasedCars(), 1);
}

}  // namespace
}  // namespace game::testing

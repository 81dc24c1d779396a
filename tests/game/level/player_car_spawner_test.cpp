// The player's car at the start: the level's start point, free drive, a car already in the scene.
#include "game/level/player_car_spawner.h"

#include <limits>
#include <set>

#include "engine/vehicle/driving_camera.h"
#include "game/level/check_point_controller.h"
#include "game/level/levels_manager.h"
#include "game/panels/car_look.h"
#include "game/state/car_selection.h"
#include "game/state/player_data_controller.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// Runs PlayerCarSpawner in a small scene built by MakeScene and checks where the car appears,
// which template it comes from, and what the camera and the checkpoint controller are told.
// MakeScene only wakes the manager object; the first Frame afterwards runs Start, which spawns the
// car. Tests therefore set the MConstants statics before MakeScene and change the template list
// between MakeScene and Frame. The spawner, camera and checkpoints pointers belong to the latest
// scene built.
class PlayerCarSpawnerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A template holding nothing but a CarController keeps these tests independent of the shipped
    // cars.
    carPrefab = std::make_shared<engine::Prefab>(
        "Test/Car", "test car",
        engine::Json::parse(R"({"name": "TestCar", "components": [{"type": "CarController"}]})"));
  }

  /// Three levels with their start points at x = 100, 200, 300, a manager and a spawner (not started yet).
  void MakeScene() {
    std::vector<Level*> levels;
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* root = engine::GameObject::Create("Level" + std::to_string(i + 1));
      root->SetActive(false);
      engine::GameObject* start = engine::GameObject::Create("StartPoint");
      start->transform().SetParent(&root->transform());
      start->transform().position({100.0f * static_cast<float>(i + 1), 0.5f, 0});
      // Each start point gets its own heading, 0, 30 and 60 degrees, so a test can tell that the
      // rotation was taken over as well as the position.
      start->transform().eulerAngles({0, 30.0f * static_cast<float>(i), 0});
      Level* level = root->AddComponent<Level>();
      level->LastKnownPosition = start;
      levels.push_back(level);
    }
    engine::GameObject* manager = engine::GameObject::Create("LevelsManager");
    // Manager and spawner share this object. It stays inactive until the levels, the car template,
    // the camera and the checkpoint controller exist, so neither component wakes in a half-built
    // scene.
    manager->SetActive(false);
    LevelsManager* lm = manager->AddComponent<LevelsManager>();
    for (Level* l : levels) lm->Levels.push_back(l);
    spawner = manager->AddComponent<PlayerCarSpawner>();
    engine::PrefabRef ref;
    ref.path = "Test/Car";
    ref.prefab = carPrefab;
    spawner->selectableVehicles = {ref};
    camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::DrivingCamera>();
    checkpoints = engine::GameObject::Create("CheckPoints")->AddComponent<CheckPointController>();
    manager->SetActive(true);
  }
  engine::Vector3 StartOf(int level) const {
    return LevelsManager::instance->Levels[static_cast<size_t>(level - 1)]->LastKnownPosition->transform().position();
  }

  std::shared_ptr<engine::Prefab> carPrefab;
  PlayerCarSpawner* spawner = nullptr;
  engine::DrivingCamera* camera = nullptr;
  CheckPointController* checkpoints = nullptr;
};

TEST_F(PlayerCarSpawnerTest, LevelModeSpawnsAboveTheLevelsStartPoint) {
  MConstants::CurrentLevelNumber = 2;
  MakeScene();
  Frame();  // Start: Spawn
  ASSERT_TRUE(spawner->playerCar);
  engine::CarController* car = spawner->playerCar.get();
  EXPECT_TRUE(car->canControl);
  engine::Vector3 p = car->transform().position();
  EXPECT_NEAR(p.x, 200, 1e-3);
  // The start point lies at 0.5, which gives 1.5.
  EXPECT_NEAR(p.y, 1.5f, 1e-3);  // one unit above the point
  EXPECT_NEAR(car->transform().eulerAngles().y, 30, 1e-2);
  EXPECT_EQ(checkpoints->resetPoint, LevelsManager::instance->Levels[1]->LastKnownPosition);
  EXPECT_FALSE(checkpoints->resetPoint->activeSelf());  // the marker is switched off
  EXPECT_EQ(camera->playerCar.get(), car);
}

TEST_F(PlayerCarSpawnerTest, FreeModeStartsAtRandomLevelsButResetsToTheCurrentOne) {
  MConstants::CurrentGameMode = GAME_MODES::FREE;
  MConstants::CurrentLevelNumber = 2;
  MakeScene();
  Frame();
  std::set<int> startedAt;
  for (int i = 0; i < 24; ++i) {
    ASSERT_TRUE(spawner->playerCar);
    // Rounding absorbs small float errors, so each start point gives exactly one value in the set.
    startedAt.insert(static_cast<int>(std::lround(spawner->playerCar->transform().position().x)));
    // Wherever the car started, the reset point stays that of level 2, the current level number.
    EXPECT_EQ(checkpoints->resetPoint, LevelsManager::instance->Levels[1]->LastKnownPosition);
    spawner->playerCar->canControl = false;  // so the next spawn does not start where this car is
    spawner->Spawn();
    Frame();
  }
  // The set holds 24 observed starts, the first from Start and the rest from Spawn, and all three
  // levels must be among them.
  EXPECT_EQ(startedAt, (std::set<int>{100, 200, 300}));
}

TEST_F(PlayerCarSpawnerTest, ACarAlreadyUnderControlIsReplacedAtItsPosition) {
  MConstants::CurrentLevelNumber = 1;
  engine::GameObject* placed = engine::Instantiate(*carPrefab, engine::Vector3{42, 3, -7}, engine::Quaternion::Euler(0, 90, 0));
  // This flag marks the car as the one being driven; the parked car below lacks it and must be
  // left alone.
  placed->GetComponent<engine::CarController>()->canControl = true;
  engine::Ref<engine::GameObject> placedRef = placed;  // the object itself is gone after the frame
  engine::GameObject* parked = engine::Instantiate(*carPrefab, engine::Vector3{-5, 0, 0}, engine::Quaternion{});
  MakeScene();
  Frame();
  ASSERT_TRUE(spawner->playerCar);
  // Destruction is deferred, so both an object already gone and one only marked for removal are
  // accepted.
  EXPECT_TRUE(!placedRef || placedRef->destroyRequested());
  engine::Vector3 p = spawner->playerCar->transform().position();
  EXPECT_NEAR(p.x, 42, 1e-3);
  // The old car stood at 3 and the new one is placed one unit above that, as at a start point.
  EXPECT_NEAR(p.y, 4, 1e-3);
  EXPECT_NEAR(p.z, -7, 1e-3);
  EXPECT_NEAR(spawner->playerCar->transform().eulerAngles().y, 90, 1e-2);
  Frame();
  EXPECT_EQ(engine::Objects::FindObjectsOfType<engine::CarController>().size(), 2u);  // the new one and the parked one
  EXPECT_FALSE(parked->GetComponent<engine::CarController>()->canControl);
}

TEST_F(PlayerCarSpawnerTest, ResetPutsTheCarBackOnTheResetPointStandingStill) {
  MConstants::CurrentLevelNumber = 3;
  MakeScene();
  Frame();
  engine::CarController* car = spawner->playerCar.get();
  ASSERT_NE(car, nullptr);
  // Far from the start in every axis, so the position checks can only pass if ResetCar moved the
  // car.
  car->transform().position({5, -40, 5});  // fallen off
  spawner->ResetCar();
  engine::Vector3 p = car->transform().position();
  EXPECT_NEAR(p.x, 300, 1e-3);
  EXPECT_NEAR(p.y, 1.5f, 1e-3);
  // Level 3 is built with i = 2, hence 30 × 2 = 60 degrees, along with x = 300 and a height of 0.5
  // + 1.
  EXPECT_NEAR(car->transform().eulerAngles().y, 60, 1e-2);
}

TEST_F(PlayerCarSpawnerTest, SwitchingHandsTheControlsToTheNewCar) {
  MConstants::CurrentLevelNumber = 1;
  MakeScene();
  Frame();
  engine::CarController* first = spawner->playerCar.get();
  engine::GameObject* other = engine::Instantiate(*carPrefab, engine::Vector3{9, 0, 9}, engine::Quaternion{});
  // The new car starts inactive, so the test shows that switchVehicle turns it on as well as
  // turning the old one off.
  other->SetActive(false);
  auto* next = other->GetComponent<engine::CarController>();
  spawner->switchVehicle(next);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_TRUE(other->activeSelf());
  EXPECT_TRUE(next->canControl);
  EXPECT_EQ(camera->playerCar.get(), next);
  EXPECT_EQ(spawner->playerCar.get(), next);
}

TEST_F(PlayerCarSpawnerTest, SelectedCarComesFromTheSaveRecordAndAnInvalidOneStartsCarOne) {
  struct Case {
    int selected;
    int index;           // the template that starts
    const char* logged;  // empty: nothing to say
  } cases[] = {
      {2, 1, ""},
      {1, 0, ""},
      {3, 0, "selects car 3, which does not exist (2 cars); car 1 starts"},
      {0, 0, "selects car 0, which does not exist"},
      {-1, 0, "selects car -1, which does not exist"},
      {std::numeric_limits<int>::min(), 0, "selects car -2147483648, which does not exist"},
      {std::numeric_limits<int>::max(), 0, "selects car 2147483647, which does not exist"},
  };
  MConstants::CurrentLevelNumber = 1;
  ASSERT_NE(engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController")), nullptr);
  auto second = std::make_shared<engine::Prefab>(
      "Test/Car2", "second test car",
      engine::Json::parse(R"({"name": "SecondCar", "components": [{"type": "CarController"}]})"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    // The record counts cars from 1 and selectedCarIndex from 0, so a selection of 2 must give
    // index 1. Set before MakeScene, so the spawner finds it when it starts.
    PlayerDataController::Instance->playerData.CurrentSelectedVehicle = c.selected;
    engine::Debug::Capture log;
    MakeScene();
    engine::PrefabRef ref;
    ref.path = "Test/Car2";
    ref.prefab = second;
    // Added before the first Frame, so the list already holds two cars when Start checks the
    // selection against it; that is why 3 is the first number too high.
    spawner->selectableVehicles.push_back(ref);
    Frame();
    EXPECT_EQ(spawner->selectedCarIndex, c.index);
    ASSERT_TRUE(spawner->playerCar) << "every run starts with a car";
    EXPECT_EQ(spawner->playerCar->gameObject().name(), c.index == 0 ? "TestCar" : "SecondCar");
    if (*c.logged) EXPECT_TRUE(log.Contains(c.logged));
    else EXPECT_FALSE(log.Contains("does not exist"));
    EXPECT_EQ(engine::VehicleSettings::behaviorType, 1);  // the racing preset
    // Clear the scene for the next case.
    for (auto& level : LevelsManager::instance->Levels) engine::Destroy(&level->gameObject());
    // The argument true also finds inactive cars, so none is left under control to serve as the
    // next case's start position.
    for (engine::CarController* car : engine::Objects::FindObjectsOfType<engine::CarController>(true))
      engine::Destroy(&car->gameObject());
    // Takes the LevelsManager along, since both components sit on the same object.
    engine::Destroy(&spawner->gameObject());
    engine::Destroy(&camera->gameObject());
    engine::Destroy(&checkpoints->gameObject());
    // Destruction takes effect in the frame, so the next MakeScene begins without the old objects.
    Frame();
  }
}

TEST_F(PlayerCarSpawnerTest, AMissingTemplateIsLoggedAndCarOneStartsInstead) {
  MConstants::CurrentLevelNumber = 1;
  MakeScene();
  // Set by hand and followed by a direct Spawn with no Frame between, so Start does not get to
  // choose the index. The log counts from 1, so index 4 is reported as template 5.
  spawner->selectedCarIndex = 4;
  engine::Debug::Capture log;
  spawner->Spawn();
  EXPECT_TRUE(log.Contains("no car template 5 (1 templates); car 1 starts"));
  ASSERT_TRUE(spawner->playerCar);
  // With the list empty there is no car one to fall back on either, so Spawn has to log this and
  // return without a car.
  spawner->selectableVehicles.clear();
  spawner->selectedCarIndex = 0;
  spawner->Spawn();
  EXPECT_TRUE(log.Contains("no car template 1 (0 templates); no car is spawned"));
}

TEST_F(PlayerCarSpawnerTest, TheCarChosenInTheShopIsSpawnedInTheLookChosenThere) {
  // The shop's choice is in the preferences; the record on disk still says car 1.
  MConstants::CurrentLevelNumber = 1;
  ASSERT_NE(engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController")), nullptr);
  CarSelection::Select(PlayerDataController::Instance->playerData, 3);
  // Written after Select so that the record and the preferences disagree; a spawner that trusted
  // the record would start car 1 and fail the checks below.
  PlayerDataController::Instance->playerData.CurrentSelectedVehicle = 1;
  engine::PlayerPrefs::SetInt("CurrentSkinNum", 4);
  engine::PlayerPrefs::SetInt("CurrentWearNum", 2);
  MakeScene();
  std::vector<engine::PrefabRef> cars;
  for (int n = 1; n <= 5; ++n) {
    engine::PrefabRef ref;
    ref.path = "Cars/Car" + std::to_string(n);
    ref.prefab = engine::Resources::Load(ref.path);
    cars.push_back(ref);
  }
  // Replaces the single test template before the first Frame, so that Start can pick number 3 from
  // five real cars.
  spawner->selectableVehicles = cars;
  Frame();
  ASSERT_TRUE(spawner->playerCar);
  // Searching backwards from position 0 makes this a prefix test, so a suffix after the template's
  // name does no harm.
  EXPECT_EQ(spawner->playerCar->gameObject().name().rfind("Car3", 0), 0u);
  CarLook* look = spawner->playerCar->GetComponent<CarLook>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->carNumber, 3);
  EXPECT_EQ(look->skin, 4);
  EXPECT_EQ(look->wear, 2);
}

}  // namespace
}  // namespace game::testing

// The whole classic way round in the real game: from the hub to the garage, an upgrade, the level mode, a level on
// the grid driven with that car, the classic pause menu (slowed time, silence) and its ways out, and a level end's
// continue back to the garage.
#include "game/menus/pause_menu_manager.h"

#include <gtest/gtest.h>

#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_buttons.h"
#include "game/level/game_over_menu_manager.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/levels_manager.h"
#include "game/level/player_car_spawner.h"
#include "game/menus/level_selection_menu_manager.h"
#include "game/menus/mode_selection_menu.h"
#include "game/menus/vehicle_menu_manager.h"
#include "game/panels/game_panel.h"
#include "tests/game/menus/menus_fixture.h"

namespace game::testing {
namespace {

// Adds the drive from the hub into a running level. The helpers after DriveLevelOne read the
// spawner's instance without a check, so they may be called only once that drive has returned
// true.
class PauseMenuManagerTest : public MenusTest {
 protected:
  /// Garage → levels → level 1 on the grid, until the run is on the road.
  bool DriveLevelOne() {
    MainMenuManager* menus = OpenGarage();
    if (!menus) return false;
    menus->openGameModesMenu();
    // Mode 2 is the way to the level grid. If the mode screen is missing the step is skipped, and
    // the null grid below then reports the failure.
    if (auto* modes = Get<ModeSelectionMenu>("Screens/ModeSelect")) modes->SelectMode(2);
    Frame();
    LevelSelectionMenuManager* grid = LevelSelectionMenuManager::Instance.get();
    EXPECT_NE(grid, nullptr);
    if (!grid) return false;
    EXPECT_TRUE(Click(grid->levelsList[0]->levelButtonCurrent.get()));
    // The car and the pause menu are both waited for, because the tests dereference both right
    // after this returns.
    return RunUntil([] {
      PlayerCarSpawner* s = PlayerCarSpawner::instance.get();
      return s && s->playerCar && s->PauseMenu;
    });
  }
  engine::GameObject* PauseMenu() { return PlayerCarSpawner::instance->PauseMenu.get(); }
  // The button is looked up among the pause menu's siblings, since the menu itself is hidden while
  // the car is driven.
  engine::GameObject* PauseButton() {
    engine::Transform* t = PauseMenu()->transform().parent()->Find("ClassicPauseButton");
    return t ? &t->gameObject() : nullptr;
  }
};

TEST_F(PauseMenuManagerTest, TheClassicPauseSlowsTimeAndSilencesAndResumeRestoresSoundOnlyWhenItIsOn) {
  // Both sound settings run in one booted game, so a pass has to end on the hub: DriveLevelOne
  // begins with the hub's garage button.
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    Data().isSoundOn = soundOn;
    ASSERT_TRUE(DriveLevelOne());
    ASSERT_NE(PauseButton(), nullptr);
    EXPECT_TRUE(PauseButton()->activeInHierarchy()) << "a run from the classic menus has the classic pause";
    GamePanel* panel = UIManager::Instance().GetPanel<GamePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->pauseBtn->gameObject().activeSelf()) << "and not the hub's";

    // Full volume is set in both passes. With sound off the listener could already be silent, and
    // the zero below would then say nothing about the pause.
    engine::AudioListener::volume(1);
    ASSERT_TRUE(Click(PauseButton()));
    ASSERT_TRUE(PauseMenu()->activeSelf());
    // Time is slowed to a thousandth and not stopped: half a second of scaled time would take 500
    // real seconds.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    engine::Transform* resume = PauseMenu()->transform().Find("Card/ResumeButton");
    ASSERT_NE(resume, nullptr);
    ASSERT_TRUE(Click(&resume->gameObject()));
    EXPECT_FALSE(PauseMenu()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Resume goes by the record and not by the volume from before the pause: that was 1 in both
    // passes, yet the sound-off pass stays at 0.
    EXPECT_EQ(engine::AudioListener::volume(), soundOn ? 1.0f : 0.0f);

    // The back key pauses and resumes as well.
    PressBack();
    EXPECT_TRUE(PauseMenu()->activeSelf());
    PressBack();
    EXPECT_FALSE(PauseMenu()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    // Continue: back to the classic garage in the hub scene.
    PlayerCarSpawner::instance->PauseGame();
    PauseMenu()->GetComponent<PauseMenuManager>()->Continue();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Checked before another frame runs, while the level's HUD still exists; the scene change
    // follows in the wait below.
    EXPECT_TRUE(HudMenuManager::instance->loading->activeSelf());
    ASSERT_TRUE(RunUntil([] { return Menus() != nullptr; }));
    EXPECT_EQ(Scene(), "UIScene");
    EXPECT_EQ(Shown(Menus()), static_cast<int>(MenuNames::VEHICLE_MENU));
    EXPECT_FALSE(HubShown());
    // Two back presses lead from the garage out to the hub, which readies the next pass.
    PressBack();
    PressBack();
    ASSERT_TRUE(HubShown());
  }
}

TEST_F(PauseMenuManagerTest, RetryLoadsTheCurrentWorldsSceneAgain) {
  ASSERT_TRUE(DriveLevelOne());
  // Held by reference, not by address: the new car may be built where the old one stood in memory.
  engine::Ref<engine::CarController> first(PlayerCarSpawner::instance->playerCar.get());
  ASSERT_TRUE(first);
  PlayerCarSpawner::instance->PauseGame();
  PauseMenu()->GetComponent<PauseMenuManager>()->Retry();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // The scene has the same name before and after a retry, so a different car object is what proves
  // the reload.
  ASSERT_TRUE(RunUntil([&] {
    PlayerCarSpawner* s = PlayerCarSpawner::instance.get();
    return s && s->playerCar && s->playerCar.get() != first.get();
  }));
  EXPECT_EQ(Scene(), "Vaulter_Levels");
  EXPECT_TRUE(ClassicRun::active);
}

TEST_F(PauseMenuManagerTest, AnUpgradedCarIsDrivenWithItsUpgradesAndTheNitroButtonShows) {
  // Cash for five upgrades. They are made by calling upgrade() directly, without the popup in
  // between.
  Data().PlayerCash = 100000;
  MainMenuManager* menus = OpenGarage();
  ASSERT_NE(menus, nullptr);
  auto* garage = Get<VehicleMenuManager>("Screens/Garage");
  for (int i = 0; i < 5; ++i) garage->upgrade();
  // DriveLevelOne opens the garage from the hub, so the menus have to be left first.
  menus->BackToHub();
  ASSERT_TRUE(DriveLevelOne());
  engine::CarController* car = PlayerCarSpawner::instance->playerCar.get();
  auto tuned = engine::Resources::Load("Cars/Car1");
  ASSERT_NE(tuned, nullptr);
  // An untouched instance of the same car gives the base values to compare with. It is put 500
  // units below the origin, well away from the driven car.
  engine::GameObject* fresh = engine::Instantiate(*tuned, engine::Vector3{0, -500, 0}, engine::Quaternion::identity());
  auto* base = fresh->GetComponent<engine::CarController>();
  // A lower bound and not the exact factor: five steps of ten percent on the garage ratings make
  // about 1.61, and more than a quarter extra is asked of the car here.
  EXPECT_GT(car->maxSpeed, base->maxSpeed * 1.25f);
  EXPECT_GT(car->engineTorque, base->engineTorque * 1.25f);
  EXPECT_GT(car->nitroCapacity, 0.0f);
  EXPECT_FLOAT_EQ(car->nitroFuel, car->nitroCapacity);
  engine::DrivingButtons* buttons = engine::DrivingButtons::Current();
  ASSERT_NE(buttons, nullptr);
  ASSERT_TRUE(buttons->nitroButton);
}

TEST_F(PauseMenuManagerTest, ALevelEndsContinueOpensTheClassicGarage) {
  ASSERT_TRUE(DriveLevelOne());
  auto* end = HudMenuManager::instance->gameOverMenu->GetComponent<GameOverMenuManager>();
  ASSERT_NE(end, nullptr);
  // Continue is called on the level end's component directly, so the level need not be driven to
  // its finish.
  end->Continue();
  ASSERT_TRUE(RunUntil([] { return Menus() != nullptr; }));
  EXPECT_EQ(Shown(Menus()), static_cast<int>(MenuNames::VEHICLE_MENU));
  EXPECT_FALSE(GarageRequest::isGoToGrage);
  // The panel gets up to two seconds to go, as it may outlast the moment the garage appears.
  EXPECT_TRUE(RunUntil([] { return UIManager::Instance().GetPanel<GamePanel>() == nullptr; }, 2))
      << "the in-level panel does not follow into the hub";
  EXPECT_FALSE(ClassicRun::active);
}

}  // namespace
}  // namespace game::testing

// The car swap: the car standing in the level takes over, the old one goes, the camera and the arrow follow.
#include "game/level/vehicle_switcher.h"

#include "engine/vehicle/follow_target.h"
#include "game/level/screen_fade.h"
#include "tests/game/level/level_play_fixture.h"

namespace game::testing {
namespace {

// Sets up a driven car, a second car waiting beside the road and a switcher trigger between them,
// then checks who holds control after something crosses the trigger. SetUp makes the level, HUD,
// camera and spawner before the objects that are hooked into them. The switcher is told which car
// takes over through currentCarController, and the swap shows in the camera, the spawner, the
// arrow's follower and the curtain.
class VehicleSwitcherTest : public LevelPlayTest {
 protected:
  void SetUp() override {
    LevelPlayTest::SetUp();
    MakeLevel();
    MakeHud();
    MakeCameraAndSpawner();
    follower = engine::GameObject::Create("DirectionArrow")->AddComponent<engine::FollowTarget>();
    // Starts disabled, so finding it enabled later proves the swap turned it on.
    follower->enabled(false);
    spawner->PlayerFollower = follower;
    curtain = engine::GameObject::Create("BlackCurtain", true);
    curtain->AddComponent<engine::ui::Image>();
    fade = curtain->AddComponent<ScreenFade>();
    curtain->SetActive(false);
    hud->BlackCurtain = curtain;
    parked = MakeCar("Truck", {8, 0.5f, 40});  // beside the road, waiting
    switcher = MakeTrigger<VehicleSwitcher>("VehicleSwitcher", {0, 1, 20}, {10, 4, 2});
    switcher->currentCarController = parked;
    driven = MakeCar("Hatchback", {0, 0.5f, 5});
    Drive(driven);
    Frame();
  }
  // Collects the cars that have canControl set; comparing the whole list also catches a second car
  // left in control.
  std::vector<engine::CarController*> Drivable() const {
    std::vector<engine::CarController*> out;
    for (auto* c : engine::Objects::FindObjectsOfType<engine::CarController>())
      if (c->canControl) out.push_back(c);
    return out;
  }
  engine::FollowTarget* follower = nullptr;
  engine::GameObject* curtain = nullptr;
  ScreenFade* fade = nullptr;
  engine::CarController* parked = nullptr;
  engine::CarController* driven = nullptr;
  VehicleSwitcher* switcher = nullptr;
};

TEST_F(VehicleSwitcherTest, CrossingItLeavesOnlyThePlacedCarDrivableWithTheCameraOnIt) {
  // The trigger is 15 units ahead, under a second at this speed, so the two-second limit leaves
  // slack.
  driven->rigidbody()->velocity({0, 0, 20});
  ASSERT_TRUE(RunFor([&] { return !switcher->gameObject().activeSelf(); }, 2));
  EXPECT_EQ(Drivable(), std::vector<engine::CarController*>{parked});
  EXPECT_FALSE(driven->gameObject().activeSelf());
  EXPECT_EQ(camera->playerCar.get(), parked);
  EXPECT_EQ(spawner->playerCar.get(), parked);
  EXPECT_TRUE(follower->enabled());
  EXPECT_EQ(follower->target.get(), &parked->transform());
  EXPECT_TRUE(curtain->activeSelf());  // the fade plays from the start
  EXPECT_LT(fade->progress(), 0.2f);
  EXPECT_TRUE(parked->gameObject().activeSelf());
  EXPECT_LT(engine::Vector3::Distance(parked->transform().position(), {8, 0.5f, 40}), 0.1f);  // where it stood
}

TEST_F(VehicleSwitcherTest, ThePlacedCarItselfAndCarsNotUnderControlDoNotSwap) {
  // The waiting car is sent through the trigger while the driven one stays behind it at z 5.
  parked->transform().position({0, 0.5f, 10});
  parked->rigidbody()->velocity({0, 0, 20});
  Run(1);
  EXPECT_TRUE(switcher->gameObject().activeSelf());
  EXPECT_EQ(camera->playerCar.get(), driven);
  EXPECT_EQ(Drivable(), std::vector<engine::CarController*>{driven});
}

}  // namespace
}  // namespace game::testing

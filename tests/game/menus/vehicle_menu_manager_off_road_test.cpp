// The off-road garage over the hub scene's display cars: immediate swaps with their short locks, the lift of each
// car shown, buying, and the orbiting camera that runs only while the garage is on.
#include "game/menus/vehicle_menu_manager_off_road.h"

#include <gtest/gtest.h>

#include "tests/game/menus/menus_fixture.h"

namespace game::testing {
namespace {

// Builds an off-road garage inside the running hub scene: the component is new, while the cars it
// shows and the camera object come from the scene. The buy button and the lock are plain objects,
// there to be switched on and off.
class VehicleMenuManagerOffRoadTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    menus = OpenGarage();
    ASSERT_NE(menus, nullptr);
    menus->BackToStartMenu();  // the road garage lets go of its cars
    engine::GameObject* stage = engine::Objects::Find("GarageStage");
    ASSERT_NE(stage, nullptr);
    for (int n = 1; n <= 3; ++n) {
      engine::Transform* car = stage->transform().Find("Car" + std::to_string(n));
      ASSERT_NE(car, nullptr);
      cars.push_back(&car->gameObject());
    }
    engine::GameObject* cam = engine::Objects::Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    orbit = cam->AddComponent<GarageOrbitCamera>();
    orbit->target = &cars[0]->transform();
    // Switched off here, so that finding it enabled later shows that the garage turned it on.
    orbit->enabled(false);
    root = engine::GameObject::Create("OffRoadGarage", true);
    // The root stays inactive while the component is added and its fields are filled, so the
    // garage is first enabled with its cars, camera and buttons in place.
    root->SetActive(false);
    garage = root->AddComponent<VehicleMenuManagerOffRoad>();
    for (engine::GameObject* c : cars) garage->GarageCars.emplace_back(c);
    garage->menuManger = menus;
    garage->garageOrbitCamera = orbit;
    buy = engine::GameObject::Create("Buy", true);
    lock = engine::GameObject::Create("Lock", true);
    garage->BuyButton = buy;
    garage->carLock = lock;
    root->SetActive(true);
  }
  // Takes the car number counted from 1, as currentCar does, and not the index into `cars`.
  float Height(int n) { return cars[static_cast<size_t>(n - 1)]->transform().position().y; }

  MainMenuManager* menus = nullptr;
  std::vector<engine::GameObject*> cars;
  GarageOrbitCamera* orbit = nullptr;
  engine::GameObject *root = nullptr, *buy = nullptr, *lock = nullptr;
  VehicleMenuManagerOffRoad* garage = nullptr;
};

TEST_F(VehicleMenuManagerOffRoadTest, SwapsWrapAtTheNumberOfDisplayCarsWithShortLocksAndALift) {
  EXPECT_EQ(garage->maxCars, 3);
  EXPECT_TRUE(cars[0]->activeSelf());
  EXPECT_TRUE(orbit->enabled());
  // Read while car 2 is still waiting, since showing it raises it by 0.2.
  const float y2 = Height(2);
  garage->loadNextCar();
  EXPECT_EQ(garage->currentCar, 2);
  EXPECT_FALSE(cars[0]->activeSelf());
  EXPECT_TRUE(cars[1]->activeSelf()) << "at once, no drive-off";
  EXPECT_NEAR(Height(2), y2 + 0.2f, 1e-4f);
  EXPECT_EQ(Data().CurrentSelectedVehicle, 2);
  garage->loadNextCar();
  EXPECT_EQ(garage->currentCar, 2) << "within 0.25 s";
  Run(0.3);
  // 0.3 s have passed, so the first press moves from 2 to 3. The second falls inside the new lock;
  // had it counted, the garage would have wrapped to 1.
  garage->loadNextCar();
  garage->loadNextCar();
  EXPECT_EQ(garage->currentCar, 3);
  Run(0.3);
  garage->loadNextCar();
  EXPECT_EQ(garage->currentCar, 1) << "wraps after the last display car";
  Run(0.1);
  garage->loadPreviousCar();
  EXPECT_EQ(garage->currentCar, 1) << "the previous press waits for the next's 0.25 s";
  // Together with the 0.1 s above this makes 0.3 s since the last next press, past its 0.25 s
  // lock.
  Run(0.2);
  garage->loadPreviousCar();
  EXPECT_EQ(garage->currentCar, 3) << "wraps before the first";
  // 0.15 s is still inside the previous button's own 0.2 s lock; the 0.1 s that follows brings it
  // to 0.25 s and frees the press.
  Run(0.15);
  garage->loadPreviousCar();
  EXPECT_EQ(garage->currentCar, 3) << "within 0.2 s";
  Run(0.1);
  garage->loadPreviousCar();
  EXPECT_EQ(garage->currentCar, 2);
}

TEST_F(VehicleMenuManagerOffRoadTest, BuyingUnlocksTheCarAndTheCameraStopsWithTheGarage) {
  // Gold for car 2, whose record is CarsList[1] because the list counts from 0.
  Data().PlayerGold = 4000;
  garage->loadNextCar();
  EXPECT_TRUE(buy->activeSelf());
  EXPECT_TRUE(lock->activeSelf());
  garage->Unlock();
  EXPECT_FALSE(Data().CarsList[1].isLocked);
  EXPECT_EQ(Data().PlayerGold, 4000 - Data().CarsList[1].UnlockPrice);
  EXPECT_FALSE(Saved().CarsList[1].isLocked);
  EXPECT_EQ(menus->PlayerGoldText->text, std::to_string(Data().PlayerGold));
  EXPECT_FALSE(buy->activeSelf());
  EXPECT_FALSE(lock->activeSelf());

  const engine::Vector3 before = orbit->transform().position();
  Run(0.5);
  EXPECT_GT(engine::Vector3::Distance(orbit->transform().position(), before), 0.05f) << "the camera circles";
  root->SetActive(false);
  EXPECT_FALSE(orbit->enabled());
  const engine::Vector3 stopped = orbit->transform().position();
  Run(0.5);
  // Exact equality holds here because a disabled camera is not moved at all, not even by a
  // rounding error.
  EXPECT_EQ(orbit->transform().position(), stopped);
}

}  // namespace
}  // namespace game::testing

// Upgrades on the road: the same car fully upgraded against fresh on a long straight, and the nitro's push.
#include "game/level/car_upgrades.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_buttons.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// Puts cars on a flat straight and steps the world at a fixed 0.02 s, so speeds and tank levels
// can be compared after known times. Each test drives cars made by Car(), either through SetInputs
// or through the player's own controls.
class CarUpgradesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Physics::ResetLayerCollisionMatrix();
    engine::Physics::gravity = {0, -9.81f, 0};
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    // The box is 1 m thick and centred at -0.5, so its top lies at y = 0. Its 6000 m run from z =
    // -3000 to 3000, which leaves a car starting at -2900 about 5900 m of road.
    ground->transform().position({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {60, 1, 6000};
  }
  /// Car 1 from its template, tuned for `upgrades` upgrades, standing at x on the straight.
  engine::CarController* Car(int upgrades, float x) {
    auto prefab = engine::Resources::Load("Cars/Car1");
    engine::GameObject* g = engine::Instantiate(*prefab, engine::Vector3{x, 1, -2900}, engine::Quaternion::identity());
    auto* c = g->GetComponent<engine::CarController>();
    PlayerCar record;
    record.UpgradeLevel = upgrades;
    record.N2O = 30;
    CarUpgrades::Apply(record, *c);
    c->canControl = true;
    // Lets the tests drive through SetInputs; the button and key test switches it off again.
    c->externalInput = true;
    return c;
  }
  void Steps(double seconds) {
    // Adding 0.5 rounds to the nearest step, so a quotient that lands just under a whole number
    // does not lose one: 0.1 s gives 5 frames, 1 s gives 50.
    for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) rt.RunFrame(0.02);
  }
};

TEST_F(CarUpgradesTest, AFullyUpgradedCarIsFasterAndPullsHarderThanTheSameCarFresh) {
  engine::CarController* fresh = Car(0, -15);
  engine::CarController* tuned = Car(5, 15);
  // A second without throttle lets both cars, spawned at y = 1, drop and settle before the
  // comparison starts.
  Steps(1.0);
  fresh->SetInputs(1, 0, 0, 0);
  tuned->SetInputs(1, 0, 0, 0);
  Steps(6.0);
  const float fresh6 = fresh->speed(), tuned6 = tuned->speed();
  // Makes 50 s of full throttle in all, taken as long enough to reach top speed.
  Steps(44.0);
  const float freshTop = fresh->speed(), tunedTop = tuned->speed();
  std::printf("[ figures  ] car 1 after 6 s: %.0f → %.0f km/h; top speed %.0f → %.0f km/h (+%.0f %%)\n", fresh6,
              tuned6, freshTop, tunedTop, (tunedTop / freshTop - 1) * 100);
  EXPECT_GT(tuned6, fresh6 * 1.1f) << "accelerates faster";
  EXPECT_GT(tunedTop, freshTop * 1.2f) << "a higher top speed";
  // Together with the line above this sets a band: a fresh top speed of 200 asks for a tuned one
  // between 240 and 290.
  EXPECT_LT(tunedTop, freshTop * 1.45f) << "the gain stays moderate, so the levels' jumps still land";
}

TEST_F(CarUpgradesTest, NitroPushesWhileHeldEmptiesTheTankAndRefills) {
  engine::CarController* plain = Car(0, -15);
  engine::CarController* boosted = Car(0, 15);
  // The timings below rest on this capacity: after 1 s of burning about 0.5 s is left, and after 2
  // s nothing.
  ASSERT_FLOAT_EQ(boosted->nitroCapacity, 1.5f) << "N2O 30: a second and a half";
  Steps(1.0);
  plain->SetInputs(1, 0, 0, 0);
  boosted->SetInputs(1, 0, 0, 0);
  Steps(3.0);
  boosted->SetNitroInput(true);
  Steps(1.0);
  EXPECT_TRUE(boosted->nitroBurning);
  EXPECT_GT(boosted->speed(), plain->speed() + 5) << "the push";
  Steps(1.0);
  EXPECT_FALSE(boosted->nitroBurning) << "the tank is empty";
  Steps(0.5);
  EXPECT_FALSE(boosted->nitroBurning) << "still held: the refill's trickle does not start it again";
  boosted->SetNitroInput(false);
  // One frame lets the release take effect before the base level is read.
  Steps(0.02);
  const float base = boosted->nitroFuel;
  Steps(2.0);
  EXPECT_NEAR(boosted->nitroFuel - base, 2.0f * boosted->nitroRefill, 0.01f);
}

// The button is let go, and the burn seen to stop, before the key goes down, so each control is
// shown to work by itself.
TEST_F(CarUpgradesTest, TheOnScreenNitroButtonAndTheKeyBurnThePlayersNitro) {
  engine::CarController* car = Car(0, 0);
  car->externalInput = false;
  engine::GameObject* hud = engine::GameObject::Create("Buttons", true);
  auto* buttons = hud->AddComponent<engine::DrivingButtons>();
  Steps(0.5);
  buttons->SetButton("Nitro", true);
  EXPECT_TRUE(buttons->IsPressed("Nitro"));
  Steps(0.2);
  EXPECT_TRUE(car->nitroBurning);
  buttons->SetButton("Nitro", false);
  Steps(0.1);
  EXPECT_FALSE(car->nitroBurning);
  engine::Input::SetKey(engine::KeyCode::LeftShift, true);
  Steps(0.1);
  EXPECT_TRUE(car->nitroBurning);
  // Key state is set through a static call, so it is put back instead of being left down after the
  // test.
  engine::Input::SetKey(engine::KeyCode::LeftShift, false);
}

}  // namespace
}  // namespace game::testing

// Brake lights follow the brake input without flickering.
#include "game/level/lights_controller.h"

#include "game/level/explosion_controller.h"

#include "tests/game/level/level_play_fixture.h"

namespace game::testing {
namespace {

// Drives LightsController by writing brakeInput straight into a car whose controller is disabled.
// The first test builds a car with one lamp object and steps through brake values; the second
// loads the five player car prefabs and blows each one up before braking.
class LightsControllerTest : public LevelPlayTest {};

TEST_F(LightsControllerTest, OnWhileTheBrakeIsAboveZeroOffOnlyWhenItIsBackToZero) {
  engine::CarController* car = MakeCar("Car", {0, 0.5f, 0});
  car->enabled(false);  // the test sets the brake input itself
  engine::GameObject* lamps = engine::GameObject::Create("BrakeLights");
  lamps->transform().SetParent(&car->transform(), false);
  engine::GameObject* holder = engine::GameObject::Create("LightsController");
  holder->transform().SetParent(&car->transform(), false);
  auto* lights = holder->AddComponent<LightsController>();
  // The lamp starts out active, so the check after the first frame shows that the controller
  // itself put it out.
  lights->Lights = {lamps};
  Frame();
  EXPECT_FALSE(lamps->activeSelf());
  EXPECT_EQ(lights->carController.get(), car);

  struct Step {
    float brake;
    bool on;
  } steps[] = {{0, false}, {0.6f, true}, {1, true}, {0.3f, true}, {0.001f, true}, {0, false}, {0, false}, {1, true}};
  int switches = 0;
  bool was = false;
  for (const Step& s : steps) {
    car->brakeInput = s.brake;
    // Each brake value is held for three short runs and checked after each, so a lamp that toggles
    // while the input is steady is caught.
    for (int k = 0; k < 3; ++k) {
      Run(0.02);
      EXPECT_EQ(lamps->activeSelf(), s.on) << s.brake;
      EXPECT_EQ(lights->isLightOn, s.on);
      // Adds one whenever the lamp differs from the previous sample: on at 0.6, off at the first
      // return to 0, on again at the last 1.
      switches += lamps->activeSelf() != was;
      was = lamps->activeSelf();
    }
  }
  EXPECT_EQ(switches, 3);  // on, off, on: never in between
}

TEST_F(LightsControllerTest, AWreckedCarsBrakeLightsStayOut) {
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    engine::GameObject* carObj =
        engine::Instantiate(engine::Resources::Load("Level/PlayerCar" + std::to_string(n)));
    ASSERT_NE(carObj, nullptr);
    auto* car = carObj->GetComponent<engine::CarController>();
    // The argument true includes inactive children in the search.
    auto* lights = carObj->GetComponentInChildren<LightsController>(true);
    auto* explosion = carObj->GetComponentInChildren<ExplosionController>(true);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(lights, nullptr);
    ASSERT_NE(explosion, nullptr);
    Frame();
    car->enabled(false);  // the test holds the brake itself
    explosion->Explode();
    car->brakeInput = 1;
    Run(0.2);
    // Tests the whole parent chain, so a lamp also counts as out when an object above it was
    // switched off.
    for (auto& lamp : lights->Lights) EXPECT_FALSE(lamp->activeInHierarchy()) << lamp->name();
    engine::Destroy(carObj);
    Frame();
  }
}

}  // namespace
}  // namespace game::testing

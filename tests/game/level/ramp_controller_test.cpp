// The ramp camera: on for 4 s when the car reaches the ramp, off at once when triggered again while it shows.
#include "game/level/ramp_controller.h"

#include "engine/render/camera.h"
#include "game/level/ramp_trigger.h"
#include "tests/game/level/level_play_fixture.h"

namespace game::testing {
namespace {

class RampTest : public LevelPlayTest {
 protected:
  void SetUp() override {
    LevelPlayTest::SetUp();
    trigger = MakeTrigger<RampTrigger>("RampTrigger", {0, 1, 20}, {10, 4, 2});
    ramp = trigger->gameObject().AddComponent<RampController>();
    trigger->ramp = ramp;
    cam = engine::GameObject::Create("RampCamera");
    cam->AddComponent<engine::Camera>();
    look = cam->AddComponent<engine::SmoothLookAt>();
    look->enabled(false);
    ramp->camera = cam;
    ramp->lookAt = look;
    Frame();
  }
  /// The car through the trigger from z = 10; true once it has entered.
  engine::CarController* Through() {
    car = car ? car : MakeCar("Car", {0, 0.5f, 10});
    car->transform().position({0, 0.5f, 10});
    car->rigidbody()->velocity({0, 0, 20});
    RunFor([&] { return car->transform().position().z > 26; }, 2);
    car->rigidbody()->velocity({});
    car->transform().position({0, 0.5f, -50});
    Run(0.1);
    return car;
  }
  RampTrigger* trigger = nullptr;
  RampController* ramp = nullptr;
  engine::GameObject* cam = nullptr;
  engine::SmoothLookAt* look = nullptr;
  engine::CarController* car = nullptr;
};

TEST_F(RampTest, TheCameraStartsOffShowsTheJumpForFourSecondsThenGoesOff) {
  EXPECT_FALSE(cam->activeSelf());
  Through();  // body and cabin both enter: one switch
  EXPECT_TRUE(cam->activeSelf());
  EXPECT_TRUE(ramp->isCameraSwitched);
  EXPECT_TRUE(look->enabled());
  ASSERT_TRUE(look->target);
  EXPECT_TRUE(look->target->IsChildOf(car->transform()));  // aimed at the car
  const float on = engine::Time::time();
  RunFor([&] { return !cam->activeSelf(); }, 5);
  EXPECT_NEAR(engine::Time::time() - on, 4.0f - 0.6f, 0.5f);  // switched on about 0.6 s before `on`
  EXPECT_FALSE(look->enabled());
  EXPECT_FALSE(ramp->isCameraSwitched);
}

TEST_F(RampTest, TriggeringItAgainWhileItShowsSwitchesItOffAndAFreshShowIsNotCutShort) {
  Through();
  ASSERT_TRUE(cam->activeSelf());
  Through();
  EXPECT_FALSE(cam->activeSelf());
  engine::Time::timeScale(0.5f);
  ramp->SwitchCamera(car->gameObject());
  EXPECT_TRUE(cam->activeSelf());
  const float on = engine::Time::time();
  engine::Time::timeScale(1);
  RunFor([&] { return engine::Time::time() - on >= 3.8f; }, 5);
  EXPECT_TRUE(cam->activeSelf());  // the first show's timer has been cancelled
  RunFor([&] { return !cam->activeSelf(); }, 1);
  EXPECT_NEAR(engine::Time::time() - on, 4.0f, 0.05f);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace game::testing

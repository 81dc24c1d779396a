// The car's sounds on a shipped car: the engine note rises with the revs, the tyres squeal only in a slide, a jump
// lands with a thump, and the game's sound setting scales everything.
#include "engine/vehicle/car_audio.h"

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace engine {
namespace {

class CarAudioTest : public VehicleFixture {
 protected:
  void TearDown() override {
    CarAudio::soundSetting = nullptr;
    VehicleFixture::TearDown();
  }
};

TEST_F(CarAudioTest, TheEngineNoteFollowsTheRevsAndTheTyresOnlySqueal) {
  Ground();
  CarController* car = Car("Car2", {0, 1, 0});
  ASSERT_NE(car, nullptr);
  auto* audio = car->GetComponent<CarAudio>();
  ASSERT_NE(audio, nullptr);
  Seconds(1.0);
  float idle = audio->enginePitchNow();
  EXPECT_NEAR(idle, audio->idlePitch, 0.15f);
  ASSERT_TRUE(AccelerateTo(car, 70, 15));
  Step(2);
  EXPECT_GT(audio->enginePitchNow(), idle + 0.2f);
  EXPECT_GT(audio->engineVolumeNow(), 0.0f);
  EXPECT_NEAR(audio->engineSource->pitch, audio->enginePitchNow(), 1e-4f);
  EXPECT_LT(audio->squealNow(), 0.05f) << "straight on: no squeal";
  // Full lock with the handbrake at speed: a slide.
  float most = 0;
  car->SetInputs(0.3f, 0, 1, 1);
  for (int i = 0; i < 60; ++i) {
    Step();
    most = std::max(most, audio->squealNow());
  }
  EXPECT_GT(most, 0.1f);
}

TEST_F(CarAudioTest, TheSoundSettingScalesTheLoopsAndAJumpLandsWithAThump) {
  Ground();
  CarController* car = Car("Car1", {0, 3.5f, 0});  // dropped from a height: the landing of a jump
  ASSERT_NE(car, nullptr);
  auto* audio = car->GetComponent<CarAudio>();
  ASSERT_NE(audio, nullptr);
  Seconds(2.0);
  EXPECT_EQ(audio->landings(), 1);
  ASSERT_TRUE(AccelerateTo(car, 40, 10));
  Step();
  EXPECT_GT(audio->engineSource->volume, 0.0f);
  CarAudio::soundSetting = [] { return 0.0f; };
  Step();
  EXPECT_EQ(audio->engineSource->volume, 0.0f);
  EXPECT_EQ(audio->tyreSource->volume, 0.0f);
  EXPECT_EQ(audio->landings(), 1) << "driving on flat road lands nothing";
}

}  // namespace
}  // namespace engine

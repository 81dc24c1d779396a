// Weather: a rainy day about one level load in four, never with isRainMode set.
#include "game/level/weather_effcet_manager.h"

#include "engine/render/render_settings.h"
#include "tests/game/level/level_play_fixture.h"

namespace game::testing {
namespace {

// Simulates many level loads and checks that sky, ambient colour and effect objects all agree with
// the manager's own rainy() answer. Load rebuilds the scene on each call, so the tests only count
// or reject its result.
class WeatherTest : public LevelPlayTest {
 protected:
  /// One level load: settings, effects and the manager; returns whether it rained.
  bool Load(bool isRainMode) {
    rt.Clear();
    auto* settings = engine::GameObject::Create("RenderSettings")->AddComponent<engine::RenderSettings>();
    settings->ambientColor = {0.5f, 0.5f, 0.5f, 1};
    rain = engine::GameObject::Create("Rain");
    clear = engine::GameObject::Create("ClearDay");
    engine::GameObject* g = engine::GameObject::Create("Weather");
    // Kept inactive until the skyboxes, effects and mode are filled in, so activation finds them
    // set.
    g->SetActive(false);
    weather = g->AddComponent<WeatherEffcetManager>();
    weather->clearDaySkyBox.texture = "Sky/clear";
    weather->rainyDaySkyBox.texture = "Sky/storm";
    weather->rainEffect = rain;
    weather->clearDayEffect = clear;
    weather->isRainMode = isRainMode;
    g->SetActive(true);
    Frame();
    const bool rainy = weather->rainy();
    EXPECT_EQ(rain->activeSelf(), rainy);
    EXPECT_EQ(clear->activeSelf(), !rainy);
    EXPECT_EQ(settings->currentSky().texture, rainy ? "Sky/storm" : "Sky/clear");
    const engine::Color ambient = rainy ? WeatherEffcetManager::kRainyAmbient : engine::Color{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(settings->ambientColor, ambient);
    return rainy;
  }
  WeatherEffcetManager* weather = nullptr;
  engine::GameObject* rain = nullptr;
  engine::GameObject* clear = nullptr;
};

TEST_F(WeatherTest, AboutOneLoadInFourIsRainy) {
  // The fixed seed makes the sequence of draws repeat from run to run.
  engine::Random::InitState(2024);
  int rainy = 0;
  const int loads = 800;
  for (int i = 0; i < loads; ++i) rainy += Load(false);
  // One in four of 800 is 200; the bounds allow 161 to 239.
  EXPECT_GT(rainy, loads * 20 / 100);
  EXPECT_LT(rainy, loads * 30 / 100);
}

TEST_F(WeatherTest, WithIsRainModeSetEveryLoadIsClear) {
  engine::Random::InitState(2024);
  // At one chance in four, 200 loads without rain would be all but impossible by luck.
  for (int i = 0; i < 200; ++i) ASSERT_FALSE(Load(true)) << i;
}

}  // namespace
}  // namespace game::testing

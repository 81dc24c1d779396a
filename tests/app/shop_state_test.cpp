// The shops from a player's clicks to the level: the coin offer's video pays 2500 coins, car 2 is bought and chosen,
// a skin is bought and put in use, and the level spawns car 2 in that skin — as the state line reports it.
#include "app/shop_state.h"

#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/player_car_spawner.h"
#include "game/panels/car_look.h"
#include "game/panels/car_skins.h"
#include "game/state/player_data_controller.h"
#include "tests/app/script_run_fixture.h"

namespace app {
namespace {

class ShopStateTest : public ScriptRunTest {};

TEST_F(ShopStateTest, CoinVideoThenCarTwoBoughtAndChosenThenTheLevelSpawnsItInTheSkinInUse) {
  engine::SceneManager::LoadScene(0);
  const std::string coinVideo =
      "{\"click\": \"CarShopPanel.coinsBtn\"}\n"
      "{\"wait\": 0.5}\n"
      "{\"click\": \"GetCoinsPanel.freeBtn\"}\n"
      "{\"host\": \"callMsg\", \"arg\": \"ok\"}\n"
      "{\"wait\": 0.7}\n";
  int status = Play(
      "{\"wait\": 2.0}\n"
      "{\"click\": \"MainPanel.shopBtn\"}\n"
      "{\"wait\": 0.8}\n" +
      coinVideo +
      "{\"state\": true}\n"
      "{\"click\": \"CarShopPanel.NextBtn\"}\n"
      "{\"click\": \"CarShopPanel.BuyBtn\"}\n"
      "{\"wait\": 0.5}\n"
      "{\"click\": \"MsgPanel.okBtm\"}\n"
      "{\"wait\": 0.7}\n"
      "{\"click\": \"CarShopPanel.SelectBtn\"}\n" +
      coinVideo +
      "{\"click\": \"CarShopPanel.shopBtn\"}\n"
      "{\"wait\": 0.8}\n"
      "{\"click\": \"ShopPanel.skinItems[2].buyBtn\"}\n"
      "{\"click\": \"ShopPanel.skinItems[2].UseBtn\"}\n"
      "{\"state\": true}\n"
      "{\"click\": \"ShopPanel.CloseBtn\"}\n"
      "{\"wait\": 0.7}\n"
      "{\"click\": \"CarShopPanel.CloseBtn\"}\n"
      "{\"wait\": 0.7}\n"
      "{\"click\": \"MainPanel.playBtn\"}\n"
      "{\"wait\": 0.5}\n"
      "{\"click\": \"LevelPanel.levelButtons[0]\"}\n"
      "{\"wait\": 3.0}\n"
      "{\"state\": true}\n");
  ASSERT_EQ(status, 0) << err.str();
  auto states = StateLines();
  ASSERT_EQ(states.size(), 3u);

  EXPECT_EQ(states[0]["coins"], 2500);
  EXPECT_FALSE(states[0].contains("car"));  // the hub: no car on the road

  const int skinPrice = 1000;  // Ocean Blue, skin 2 of the skin tab
  EXPECT_EQ(states[1]["coins"], 2500 - skinPrice);
  EXPECT_EQ(states[1]["prefs"]["Car_CurrentSelect"], 2);
  EXPECT_EQ(states[1]["prefs"]["CurrentSkinNum"], 2);

  EXPECT_EQ(states[2]["scene"], "Vaulter_Levels");
  EXPECT_EQ(states[2]["car"], 2);
  EXPECT_EQ(states[2]["skin"], 2);
  EXPECT_EQ(states[2]["wear"], -1);
  // The car on the road is car 2's model, painted in the skin.
  game::PlayerCarSpawner* spawner = game::PlayerCarSpawner::instance.get();
  ASSERT_NE(spawner, nullptr);
  ASSERT_NE(spawner->playerCar.get(), nullptr);
  engine::GameObject& car = spawner->playerCar->gameObject();
  EXPECT_EQ(car.name().rfind("PlayerCar2", 0), 0u) << car.name();
  const game::SkinPaint* blue = game::CarSkins::Find(game::CarSkins::kShopInUseKey, 2);
  ASSERT_NE(blue, nullptr);
  auto* look = car.GetComponent<game::CarLook>();
  ASSERT_NE(look, nullptr);
  ASSERT_FALSE(look->PaintRenderers().empty());
  for (engine::MeshRenderer* r : look->PaintRenderers()) EXPECT_EQ(r->material.color, blue->color);
  // The purchase is in the save file.
  game::PlayerDataController::Instance->Load();
  EXPECT_FALSE(game::PlayerDataController::Instance->playerData.CarsList[1].isLocked);
}

TEST_F(ShopStateTest, TheWearInUseIsTheOneOnTheCar) {
  engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
  engine::PlayerPrefs::SetInt("CurrentWearNum", 3);
  game::MConstants::CurrentLevelNumber = 1;
  engine::SceneManager::LoadScene("Vaulter_Levels");
  Frame();
  ASSERT_EQ(Play("{\"wait\": 0.2}\n{\"state\": true}\n"), 0) << err.str();
  auto states = StateLines();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]["car"], 1);
  EXPECT_EQ(states[0]["skin"], -1);  // no shop opened: the car's own paint
  EXPECT_EQ(states[0]["wear"], 3);
}

}  // namespace
}  // namespace app

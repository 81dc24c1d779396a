// What the shops put on a car: every shipped car has a paint layer; the skin in use of the shop worn recolours it
// (skin 0 keeps the car's own paint); the wear in use sits on the car, fitted to its size.
#include "game/panels/car_look.h"

#include "engine/render/mesh_renderer.h"
#include "game/panels/car_skins.h"
#include "game/panels/wear_equip.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class CarLookTest : public PanelTest {
 protected:
  engine::GameObject* SpawnCar(int number) {
    auto prefab = engine::Resources::Load("Cars/Car" + std::to_string(number));
    EXPECT_NE(prefab, nullptr);
    return prefab ? engine::Instantiate(prefab) : nullptr;
  }
  static std::vector<engine::Color> PaintColours(const CarLook& look) {
    std::vector<engine::Color> out;
    for (auto* r : look.PaintRenderers()) out.push_back(r->material.color);
    return out;
  }
};

TEST_F(CarLookTest, EveryCarsPaintTakesTheSkinAndSkinZeroKeepsTheCarsOwn) {
  const SkinPaint* blue = CarSkins::Find(CarSkins::kShopInUseKey, 2);
  ASSERT_NE(blue, nullptr);
  for (int car = 1; car <= 5; ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    engine::PlayerPrefs::DeleteAll();
    engine::GameObject* root = SpawnCar(car);
    ASSERT_NE(root, nullptr);
    CarLook* look = CarLook::Dress(*root, car);
    ASSERT_FALSE(look->PaintRenderers().empty());
    const std::vector<engine::Color> own = PaintColours(*look);
    EXPECT_EQ(look->carNumber, car);
    EXPECT_EQ(look->skin, -1);  // no shop opened yet
    EXPECT_EQ(look->wear, -1);

    engine::PlayerPrefs::SetInt("CurrentSkinNum", 2);
    look->Refresh();
    EXPECT_EQ(look->skin, 2);
    for (const engine::Color& c : PaintColours(*look)) EXPECT_EQ(c, blue->color);
    // Only the paint layer changes: glass, trim and lights keep their own colours.
    int others = 0;
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>(true))
      if (r->material.name != CarLook::kPaintMaterial) {
        ++others;
        EXPECT_NE(r->material.color, blue->color) << r->transform().path();
      }
    EXPECT_GT(others, 0);

    engine::PlayerPrefs::SetInt("CurrentSkinNum", 0);
    look->Refresh();
    EXPECT_EQ(PaintColours(*look), own);
    engine::Destroy(root);
    Frame();
  }
}

TEST_F(CarLookTest, TheCarWearsTheShopItWasLastToldAndTheNeonSkinsGlow) {
  engine::PlayerPrefs::SetInt("CurrentSkinNum", 2);
  engine::PlayerPrefs::SetInt("CurrentMarwickSkinNum", 1);
  engine::GameObject* root = SpawnCar(1);
  CarLook* look = CarLook::Dress(*root, 1);
  EXPECT_EQ(look->skinShop, "CurrentSkinNum");  // the skin tab until another shop is chosen
  CarLook::WearSkinsOf("CurrentMarwickSkinNum");
  look->Refresh();
  const SkinPaint* neon = CarSkins::Find("CurrentMarwickSkinNum", 1);
  ASSERT_NE(neon, nullptr);
  EXPECT_NE(neon->emission, engine::Color::black());
  for (auto* r : look->PaintRenderers()) {
    EXPECT_EQ(r->material.color, neon->color);
    EXPECT_EQ(r->material.emission, neon->emission);
  }
  // A value that names no shop falls back to the skin tab.
  engine::PlayerPrefs::SetString(CarLook::kSkinShopKey, "Nonsense");
  EXPECT_EQ(CarLook::WornSkinShop(), "CurrentSkinNum");
  // A skin number past the list keeps the car's own paint.
  engine::PlayerPrefs::SetInt("CurrentSkinNum", 99);
  look->Refresh();
  engine::GameObject* fresh = SpawnCar(1);
  CarLook* own = CarLook::Dress(*fresh, 1);
  engine::PlayerPrefs::DeleteKey("CurrentSkinNum");
  own->Refresh();
  EXPECT_EQ(PaintColours(*look), PaintColours(*own));
}

TEST_F(CarLookTest, TheWearInUseSitsOnTheCarFittedToItsSize) {
  for (int car : {1, 5}) {
    SCOPED_TRACE(car);
    engine::PlayerPrefs::SetInt("CurrentWearNum", 0);  // the roof box
    engine::GameObject* root = SpawnCar(car);
    CarLook* look = CarLook::Dress(*root, car);
    EXPECT_EQ(look->wear, 0);
    WearEquip* equip = root->GetComponentInChildren<WearEquip>(true);
    ASSERT_NE(equip, nullptr);
    // The roof box stands on the roof: above every part of the car, and within its width.
    engine::Bounds carBounds, boxBounds;
    bool firstCar = true, firstBox = true;
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>(false)) {
      engine::Bounds b = r->bounds();
      bool onBox = r->transform().IsChildOf(equip->wears[0]->transform());
      engine::Bounds& into = onBox ? boxBounds : carBounds;
      bool& first = onBox ? firstBox : firstCar;
      if (first) into = b;
      else {
        into.Encapsulate(b.min());
        into.Encapsulate(b.max());
      }
      first = false;
    }
    ASSERT_FALSE(firstBox);
    EXPECT_GE(boxBounds.min().y, carBounds.min().y + 0.9f * carBounds.size().y);
    EXPECT_LE(boxBounds.size().x, carBounds.size().x);
    EXPECT_EQ(equip->wears[0]->layer(), root->layer());
    // Putting the spoiler in use swaps the accessory on the same rig.
    engine::PlayerPrefs::SetInt("CurrentWearNum", 1);
    look->Refresh();
    EXPECT_EQ(look->wear, 1);
    EXPECT_EQ(root->GetComponentsInChildren<WearEquip>(true).size(), 1u);
    engine::Destroy(root);
    Frame();
  }
}

}  // namespace
}  // namespace game::testing

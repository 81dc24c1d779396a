// What the shops put on a car: every shipped car has a paint layer; the skin in use of the shop worn recolours it
// (skin 0 keeps the car's own paint) and its livery in a colour that stands out on that paint; the livery lies on the
// painted skin; the wear in use sits on the car, fitted to its size.
#include "game/panels/car_look.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gltf_model.h"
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

float Luma(engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
std::string Text(engine::Vector3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

TEST_F(CarLookTest, EveryLiveryStandsOutOnEverySkinOfEveryShop) {
  for (int car = 1; car <= 5; ++car) {
    engine::PlayerPrefs::DeleteAll();
    engine::GameObject* root = SpawnCar(car);
    ASSERT_NE(root, nullptr);
    CarLook* look = CarLook::Dress(*root, car);
    ASSERT_FALSE(look->LiveryRenderers().empty()) << "car " << car << " has no livery";
    for (const char* shop : {CarSkins::kShopInUseKey, CarSkins::kSkinShopInUseKey, CarSkins::kUnlockShopInUseKey}) {
      CarLook::WearSkinsOf(shop);
      for (int skin = 0; const SkinPaint* paint = CarSkins::Find(shop, skin); ++skin) {
        SCOPED_TRACE("car " + std::to_string(car) + ", " + shop + " skin " + std::to_string(skin) + " " + paint->name);
        engine::PlayerPrefs::SetInt(shop, skin);
        look->Refresh();
        const engine::Color body = look->PaintRenderers().front()->material.color;
        if (!paint->ownPaint) EXPECT_EQ(body, paint->color);
        for (auto* r : look->LiveryRenderers())
          EXPECT_GT(std::fabs(Luma(r->material.color) - Luma(body)), 0.3f)
              << "livery of brightness " << Luma(r->material.color) << " on paint of " << Luma(body);
      }
    }
    engine::Destroy(root);
    Frame();
  }
}

// Distance from p to the triangle abc, and on which side of it p lies (the side its normal points to is above).
struct Hit {
  float distance, above;
};
Hit ToTriangle(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 normal) {
  using engine::Vector3;
  // Closest point on a triangle (Ericson, Real-Time Collision Detection 5.1.5).
  const Vector3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
  Vector3 q;
  if (d1 <= 0 && d2 <= 0) q = a;
  else {
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    const float vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
    if (d3 >= 0 && d4 <= d3) q = b;
    else if (d6 >= 0 && d5 <= d6) q = c;
    else if (vc <= 0 && d1 >= 0 && d3 <= 0) q = a + ab * (d1 / (d1 - d3));
    else if (vb <= 0 && d2 >= 0 && d6 <= 0) q = a + ac * (d2 / (d2 - d6));
    else if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) q = b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    else {
      const float k = 1.0f / (va + vb + vc);
      q = a + ab * (vb * k) + ac * (vc * k);
    }
  }
  return {(p - q).magnitude(), Vector3::Dot(p - q, normal)};
}

TEST_F(CarLookTest, EveryLiveryLiesJustOverThePaintItDecorates) {
  // Stripes and plates float a few millimetres over the painted skin: never sunk into it (the paint would
  // hide them), never standing off it (they would hover at the edges).
  for (int car = 1; car <= 5; ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    std::string error;
    auto model = engine::GltfModel::Load("Cars/Models/Car" + std::to_string(car), &error);
    ASSERT_TRUE(model) << error;
    struct Tri {
      engine::Vector3 a, b, c, n;
    };
    auto isDecal = [](const std::string& m) { return m == "Livery" || m == "Decal"; };
    // The skin: the paint, the glass a sunstrip runs over and the dark trim where the flanks turn under. The plates
    // lie on paint alone (their digits, in trim, stand on them).
    std::vector<Tri> paint, skin;
    for (const engine::ModelPart& part : model->parts) {
      const std::string& name = part.material.name;
      if (part.node != "Body" || (name != "Paint" && name != "Glass" && name != "Trim")) continue;
      const auto& v = part.mesh->vertices();
      const auto& n = part.mesh->normals();
      const auto& t = part.mesh->triangles();
      for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Tri tri{v[t[i]], v[t[i + 1]], v[t[i + 2]], (n[t[i]] + n[t[i + 1]] + n[t[i + 2]]).normalized()};
        skin.push_back(tri);
        if (name != "Trim") paint.push_back(tri);
      }
    }
    ASSERT_FALSE(paint.empty());
    auto nearest = [](engine::Vector3 p, const std::vector<Tri>& tris) {
      Hit best{1e9f, 0};
      for (const Tri& t : tris) {
        Hit h = ToTriangle(p, t.a, t.b, t.c, t.n);
        if (h.distance < best.distance) best = h;
      }
      return best;
    };
    int decalVertices = 0;
    for (const engine::ModelPart& part : model->parts) {
      const std::string& name = part.material.name;
      if (!isDecal(name)) continue;
      EXPECT_EQ(part.node, "Body") << name;
      for (engine::Vector3 p : part.mesh->vertices()) {
        ++decalVertices;
        EXPECT_LT(nearest(p, skin).distance, 0.03f) << name << " vertex " << Text(p) << " stands off the car";
        EXPECT_GT(nearest(p, name == "Decal" ? paint : skin).above, 0.001f)
            << name << " vertex " << Text(p) << " is sunk into the paint";
      }
    }
    EXPECT_GT(decalVertices, 50);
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

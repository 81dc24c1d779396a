/*
 * Paints a car and fits its accessory from the stored preferences. Dress finds or adds the
 * component and calls Refresh, which repaints from the saved original materials and then updates
 * the accessory rig. The originals and the rig are taken once per component and reused, so Refresh
 * can be repeated after any change in a shop.
 */
#include "game/panels/car_look.h"

#include <algorithm>

#include "engine/render/mesh_filter.h"
#include "game/panels/car_skins.h"
#include "game/panels/wear_equip.h"

namespace game {

using engine::Vector3;

REFLECT(CarLook, carNumber, skin, skinShop, wear);
REFLECT_METHODS(CarLook, Refresh);

CarLook* CarLook::Dress(engine::GameObject& car, int carNumber) {
  // An existing component is reused because it holds the original paint and the rig; a second one
  // would save skinned materials as the car's own.
  CarLook* look = car.GetComponent<CarLook>();
  if (!look) look = car.AddComponent<CarLook>();
  look->carNumber = carNumber;
  look->Refresh();
  return look;
}

std::string CarLook::WornSkinShop() {
  std::string key = engine::PlayerPrefs::GetString(kSkinShopKey, CarSkins::kShopInUseKey);
  // A value that names no shop (an old or edited store) falls back to the skin tab of the shop.
  if (key != CarSkins::kShopInUseKey && key != CarSkins::kSkinShopInUseKey && key != CarSkins::kUnlockShopInUseKey)
    return CarSkins::kShopInUseKey;
  return key;
}

void CarLook::WearSkinsOf(const std::string& inUseKey) {
  engine::PlayerPrefs::SetString(kSkinShopKey, inUseKey);
  engine::PlayerPrefs::Save();
}

void CarLook::Refresh() {
  ApplySkin();
  ApplyWear();
}

std::vector<engine::MeshRenderer*> CarLook::RenderersOf(const char* material) const {
  std::vector<engine::MeshRenderer*> out;
  for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    if (r->material.name == material) out.push_back(r);
  return out;
}

void CarLook::ApplySkin() {
  // The originals are copied before the first recolouring. Taken later, they would hold a skin's
  // colours, and the way back to the car's own paint would be lost.
  if (!ownPaintTaken_) {
    ownPaintTaken_ = true;
    for (engine::MeshRenderer* r : PaintRenderers()) ownPaint_.emplace_back(r, r->material);
    for (engine::MeshRenderer* r : LiveryRenderers()) ownPaint_.emplace_back(r, r->material);
  }
  skinShop = WornSkinShop();
  // Without a stored skin the number is -1, no paint is looked up, and the loop below just
  // restores the originals.
  skin = engine::PlayerPrefs::HasKey(skinShop) ? engine::PlayerPrefs::GetInt(skinShop) : -1;
  const SkinPaint* paint = skin >= 0 ? CarSkins::Find(skinShop, skin) : nullptr;
  for (auto& [ref, own] : ownPaint_) {
    engine::MeshRenderer* r = ref.get();
    if (!r) continue;
    // Each repaint starts from the original material, so nothing of the previous skin remains.
    // Livery parts then change colour but keep their own emission.
    r->material = own;
    if (!paint || paint->ownPaint) continue;
    if (own.name == kLiveryMaterial) {
      r->material.color = paint->livery;
    } else {
      r->material.color = paint->color;
      r->material.emission = paint->emission;
    }
  }
}

void CarLook::ApplyWear() {
  if (!wearRig_) {
    auto prefab = engine::Resources::Load("Cars/Wear");
    engine::GameObject* rig = prefab ? engine::Instantiate(prefab, &transform()) : nullptr;
    // With no prefab, wear keeps its value and wearRig_ stays unset, so the next Refresh tries
    // again.
    if (!rig) return;
    wearRig_ = rig;
    // The accessories are laid out on a car one unit in each direction (x across, y from the wheels' contact to the
    // roof, z from the rear to the front); the rig is stretched over this car's own size.
    bool any = false;
    engine::Bounds local;
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
      // The rig already hangs below the car, so its own renderers are left out; they would
      // otherwise count towards the size it is fitted to.
      if (r->transform().IsChildOf(rig->transform())) continue;
      engine::Bounds b = r->bounds();
      // The three bits of `corner` choose max or min for x, y and z: corner 5 (binary 101) takes
      // max x, min y, max z. All eight are converted because a box along the world's axes is
      // turned in the space of a rotated car.
      for (int corner = 0; corner < 8; ++corner) {
        Vector3 p{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                  corner & 4 ? b.max().z : b.min().z};
        Vector3 q = transform().InverseTransformPoint(p);
        // The first point starts the box, so the default value of `local` does not count towards
        // the size.
        if (!any) local = engine::Bounds(q, Vector3{});
        else local.Encapsulate(q);
        any = true;
      }
    }
    if (any) {
      rig->transform().localPosition(Vector3{local.center.x, local.min().y, local.center.z});
      Vector3 s = local.size();
      // A car reaching from -1 to 1 in x, 0 to 1.5 in y and -2 to 2 in z gives the scale (2, 1.5,
      // 4). The floor of 0.1 keeps the rig from collapsing on a flat model.
      rig->transform().localScale(Vector3{std::max(s.x, 0.1f), std::max(s.y, 0.1f), std::max(s.z, 0.1f)});
    }
    for (auto* t : rig->GetComponentsInChildren<engine::Transform>(true)) t->gameObject().layer(gameObject().layer());
  }
  // Reset first, so a rig without a WearEquip reports no wear; otherwise Init runs at each refresh
  // before the shown number is read.
  wear = -1;
  if (auto* equip = wearRig_->GetComponent<WearEquip>()) {
    equip->Init();
    wear = equip->Shown();
  }
}

}  // namespace game

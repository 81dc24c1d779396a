/*
 * Finds a paint by shop key and item id. Find gets the shared CarSkins component from Catalogue,
 * lets ListFor pick the shop's list, and uses the id as the index into it.
 */
#include "game/panels/car_skins.h"

namespace game {

REFLECT_STRUCT(SkinPaint, name, nameCh, color, emission, livery, ownPaint)
REFLECT(CarSkins, shopSkins, skinShopSkins, unlockSkinShopSkins);

namespace {
/// The live catalogue object; it survives scene loads and is built again for a new runtime.
engine::Ref<CarSkins> catalogue;
}  // namespace

const std::vector<SkinPaint>* CarSkins::ListFor(const std::string& inUseKey) const {
  if (inUseKey == kShopInUseKey) return &shopSkins;
  if (inUseKey == kSkinShopInUseKey) return &skinShopSkins;
  if (inUseKey == kUnlockShopInUseKey) return &unlockSkinShopSkins;
  return nullptr;
}

const CarSkins* CarSkins::Catalogue() {
  if (CarSkins* live = catalogue.get()) return live;
  auto prefab = engine::Resources::Load("Cars/Skins");
  engine::GameObject* root = prefab ? engine::Instantiate(prefab) : nullptr;
  CarSkins* skins = root ? root->GetComponent<CarSkins>() : nullptr;
  // A failed load leaves `catalogue` unset, so the next call tries again.
  if (!skins) {
    engine::Debug::LogError("CarSkins: \"Cars/Skins\" has no CarSkins component; cars keep their own paint");
    if (root) engine::Destroy(root);
    return nullptr;
  }
  // Without this a scene change would destroy the object and the paints that Find's pointers refer
  // to.
  engine::DontDestroyOnLoad(root);
  catalogue = skins;
  return skins;
}

const SkinPaint* CarSkins::Find(const std::string& inUseKey, int id) {
  const CarSkins* skins = Catalogue();
  const std::vector<SkinPaint>* list = skins ? skins->ListFor(inUseKey) : nullptr;
  // A list of 4 paints accepts ids 0 to 3; 4 or -1 gives nullptr.
  if (!list || id < 0 || id >= static_cast<int>(list->size())) return nullptr;
  return &(*list)[static_cast<size_t>(id)];
}

}  // namespace game

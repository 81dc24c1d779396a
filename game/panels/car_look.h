// Vaulter — what the shops put on a car: the paint of the skin in use and the wear in use as an accessory.
//
// The paint layer of a car is every MeshRenderer below it whose material is named "Paint"; a skin recolours those
// materials (skin 0 of every shop is the car's own paint), and the "Livery" ones (stripes, graphics, a two-tone
// split) in the skin's second colour, which contrasts with its paint. Which shop's skin a car wears is the shop where a skin was
// last put in use (preference "CarSkinShop", holding that shop's in-use key; the skin tab of ShopPanel until then).
// The wear is the accessory rig "Cars/Wear" (a WearEquip over four accessories: roof box, spoiler, bull bar, light
// bar), fitted to the car's size; "CurrentWearNum" picks the one shown.
//
//   CarLook::Dress(*spawnedCar, 3);   // in a level and in the car shop's preview
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game {

class CarLook : public engine::Component {
 public:
  /// Preference: the in-use key of the shop whose skin the car wears.
  static constexpr const char* kSkinShopKey = "CarSkinShop";
  /// Material name of a car's paint layer.
  static constexpr const char* kPaintMaterial = "Paint";
  /// Material name of the livery's second colour, which a skin sets to suit its paint.
  static constexpr const char* kLiveryMaterial = "Livery";

  /// The car's number (1-based).
  int carNumber = 0;
  /// The skin number painted on (of the shop in `skinShop`), -1 when no skin was ever put in use.
  int skin = -1;
  /// The in-use key of the shop the skin comes from.
  std::string skinShop;
  /// The wear shown, -1 for none.
  int wear = -1;

  /// Gives `car` its look from the preferences (adding the component when it has none) and returns it.
  static CarLook* Dress(engine::GameObject& car, int carNumber);
  /// The in-use key of the shop whose skin cars wear.
  static std::string WornSkinShop();
  /// From now on cars wear the skin in use of the shop with this in-use key.
  static void WearSkinsOf(const std::string& inUseKey);

  /// Reads the preferences again and repaints the car and its accessory.
  void Refresh();
  /// The renderers of the car's paint layer, and of its livery's second colour.
  std::vector<engine::MeshRenderer*> PaintRenderers() const { return RenderersOf(kPaintMaterial); }
  std::vector<engine::MeshRenderer*> LiveryRenderers() const { return RenderersOf(kLiveryMaterial); }

 private:
  std::vector<engine::MeshRenderer*> RenderersOf(const char* material) const;
  void ApplySkin();
  void ApplyWear();

  /// The paint each renderer had before any skin, to go back to.
  std::vector<std::pair<engine::Ref<engine::MeshRenderer>, engine::Material>> ownPaint_;
  bool ownPaintTaken_ = false;
  engine::Ref<engine::GameObject> wearRig_;
};

}  // namespace game

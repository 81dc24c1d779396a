// Vaulter — the paint jobs the three skin shops sell, one list per shop, in item-id order
// (assets/Cars/Skins.json). Skin 0 of every list is the car's own factory paint.
//
//   const SkinPaint* paint = CarSkins::Find(CarSkins::kShopInUseKey, 3);   // nullptr for an unknown skin
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game {

struct SkinPaint {
  std::string name;    ///< English name, shown in the shops
  std::string nameCh;  ///< Chinese name
  engine::Color color;
  /// A glow of its own (the neon skins); black for none.
  engine::Color emission = engine::Color::black();
  /// The livery's second colour on this paint (stripes, graphics, a two-tone split).
  engine::Color livery = engine::Color::white();
  /// Keep the car's own paint (skin 0).
  bool ownPaint = false;
};

class CarSkins : public engine::Component {
 public:
  // The in-use keys of the three shops: which shop's list a skin number belongs to.
  static constexpr const char* kShopInUseKey = "CurrentSkinNum";              // ShopPanel, skin tab
  static constexpr const char* kSkinShopInUseKey = "CurrentTarnoSkinNum";     // SkinShopPanel
  static constexpr const char* kUnlockShopInUseKey = "CurrentMarwickSkinNum";  // UnlockSkinShopPanel

  std::vector<SkinPaint> shopSkins;
  std::vector<SkinPaint> skinShopSkins;
  std::vector<SkinPaint> unlockSkinShopSkins;

  /// The list of the shop with this in-use key; nullptr for another key.
  const std::vector<SkinPaint>* ListFor(const std::string& inUseKey) const;

  /// The shipped catalogue (loaded once per run from "Cars/Skins"); nullptr, with the file named in the log, when it
  /// does not load.
  static const CarSkins* Catalogue();
  /// Skin `id` of the shop with in-use key `inUseKey`, or nullptr.
  static const SkinPaint* Find(const std::string& inUseKey, int id);
};

}  // namespace game

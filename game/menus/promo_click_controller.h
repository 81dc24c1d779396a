// Vaulter — a promotion tile of another game: shows a random tile not clicked yet, and a click opens that game's
// store page and marks it clicked in the promotion record. The classic main menu's own promotion icon picks its
// tile the same way (Pick).
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "game/state/promo_data_serializeable_script.h"

namespace game {

class PromoClickController : public engine::Component {
 public:
  /// The picture of promotion entry n at index n − 1.
  std::vector<engine::ui::SpritePtr> promoSpriteList;
  PromoDataSerializeableScript promo;
  engine::Ref<engine::ui::Image> promoImage;

  /// Up to 4 × (number of entries) random picks for an entry not clicked yet: shows its picture in `image` and
  /// keeps it in `promo`. With none picked (every entry clicked, or no entries) the image is hidden.
  static void Pick(engine::ui::Image* image, const std::vector<engine::ui::SpritePtr>& sprites,
                   PromoDataSerializeableScript& promo);
  /// Marks every entry with `promo`'s Id clicked, saves the promotion record and opens its store page.
  static void Click(const PromoDataSerializeableScript& promo);

  void Awake() override;
  void OnEnable() override;
  void refreshPromoData();
  void PromoteGame();
};

}  // namespace game

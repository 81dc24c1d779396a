/*
 * Picks a promotion the player has not clicked yet, shows its picture, and on a press marks it and
 * opens its link. Pick and Click work on what they are passed, so MainMenuManager uses them with
 * its own image and entry, while this component uses its own fields.
 */
#include "game/menus/promo_click_controller.h"

#include "engine/core/callable.h"
#include "game/state/promo_data_controller.h"

namespace game {

REFLECT(PromoClickController, promoSpriteList, promoImage);
REFLECT_METHODS(PromoClickController, refreshPromoData, PromoteGame);

void PromoClickController::Pick(engine::ui::Image* image, const std::vector<engine::ui::SpritePtr>& sprites,
                                PromoDataSerializeableScript& promo) {
  PromoDataController* pdc = PromoDataController::Instance.get();
  const std::vector<PromoDataSerializeableScript> none;
  const auto& list = pdc ? pdc->playerData.PromoListList : none;
  const int count = static_cast<int>(list.size());
  // Draws at random, at most four times per entry: 5 entries allow 20 draws. The limit ends the
  // loop when every entry is clicked; an empty list makes no draw. Either way the image is hidden.
  for (int tries = 0; tries < 4 * count; ++tries) {
    const PromoDataSerializeableScript& entry = list[static_cast<size_t>(engine::Random::Range(0, count))];
    if (entry.isPromoClicked) continue;
    promo = entry;
    if (image) {
      const size_t pic = static_cast<size_t>(entry.Id - 1);
      if (entry.Id >= 1 && pic < sprites.size()) image->sprite = sprites[pic];
      image->gameObject().SetActive(true);
    }
    return;
  }
  if (image) image->gameObject().SetActive(false);
}

void PromoClickController::Click(const PromoDataSerializeableScript& promo) {
  if (PromoDataController* pdc = PromoDataController::Instance.get()) {
    // promo is the copy made by Pick, so the flag is set on the list entry with the same Id, where
    // the next Pick will see it.
    for (PromoDataSerializeableScript& e : pdc->playerData.PromoListList)
      if (e.Id == promo.Id) e.isPromoClicked = true;
    pdc->Save();
  }
  if (!promo.gameLink.empty()) engine::Application::OpenURL(promo.gameLink);
}

void PromoClickController::Awake() {
  RegisterMessage("PromoteGame", [this](const std::string&) { PromoteGame(); });
}

void PromoClickController::OnEnable() { refreshPromoData(); }

void PromoClickController::refreshPromoData() { Pick(promoImage.get(), promoSpriteList, promo); }

void PromoClickController::PromoteGame() {
  Click(promo);
  refreshPromoData();
}

}  // namespace game

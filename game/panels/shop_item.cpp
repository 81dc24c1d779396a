/*
 * Shows a shop item's price and its ownership state, and leaves the caption's wording and the
 * button binding to subclasses.
 */
#include "game/panels/shop_item.h"

#include "game/panels/panel_buttons.h"

namespace game {

REFLECT(ShopItem, id, price, state, priceObj, priceText, buyBtn, UseBtn, UsedBtn);

void ShopItem::Start() {
  if (engine::ui::Text* t = priceText.get()) t->text = PriceCaption();
  BindToShop();
}

void ShopItem::UpdateState(int newState) {
  if (newState < 0 || newState > 2) return;
  state = newState;
  // State 1, for example, hides the price and the buy button and shows only UseBtn.
  if (engine::GameObject* p = priceObj.get()) p->SetActive(state == 0);
  SetShown(buyBtn.get(), state == 0);
  SetShown(UseBtn.get(), state == 1);
  SetShown(UsedBtn.get(), state == 2);
}

}  // namespace game

// Vaulter — a skin of a coin shop: priced "X" + price; buy and use go to the skin shop it sits in (SkinShopPanel, or
// the skin tab of ShopPanel).
#pragma once

#include "game/panels/shop_item.h"

namespace game {

class SkinItem : public ShopItem {
 protected:
  std::string PriceCaption() const override;
  void BindToShop() override;
};

}  // namespace game

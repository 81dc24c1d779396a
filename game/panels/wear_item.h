// Vaulter — a wear item of ShopPanel's wear tab: priced with the bare number; buy and use go to ShopPanel.
#pragma once

#include "game/panels/shop_item.h"

namespace game {

class WearItem : public ShopItem {
 protected:
  std::string PriceCaption() const override;
  void BindToShop() override;
};

}  // namespace game

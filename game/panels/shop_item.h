// Vaulter — one item of a coin shop (a skin, a wear): its price, and whether it is owned and in use.
//
// The state is stored per item as an int preference (the shop's prefix + the item's id): 0 not owned (price and buy
// button shown), 1 owned (use button shown), 2 owned and in use (in-use button shown). SkinItem and WearItem are
// this item in the skin and wear lists; each binds its buttons, when it starts, to the shop it sits in.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

class ShopItem : public engine::Component {
 public:
  int id = 0;
  int price = 0;
  int state = 0;
  engine::Ref<engine::GameObject> priceObj;
  engine::Ref<engine::ui::Text> priceText;
  engine::Ref<engine::ui::Button> buyBtn;
  engine::Ref<engine::ui::Button> UseBtn;
  engine::Ref<engine::ui::Button> UsedBtn;

  /// Writes the price and binds the buttons to the shop.
  void Start() override;
  /// Stores the state and shows its display; values other than 0, 1 and 2 change nothing.
  void UpdateState(int newState);

 protected:
  /// The price as the item shows it.
  virtual std::string PriceCaption() const = 0;
  /// Binds buy and use to the shop this item sits in.
  virtual void BindToShop() = 0;
};

}  // namespace game

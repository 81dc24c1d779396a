/*
 * Passes an item's buy and use clicks to ShopPanel's wear methods. The panel is looked up at click
 * time and the id is copied at binding; with no ShopPanel present a click does nothing.
 */
#include "game/panels/wear_item.h"

#include "game/panels/shop_panel.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(WearItem, ShopItem);

std::string WearItem::PriceCaption() const { return std::to_string(price); }

void WearItem::BindToShop() {
  const int item = id;
  auto shop = [] { return UIManager::Instance().GetPanel<ShopPanel>(); };
  if (auto* b = buyBtn.get()) b->onClick.AddListener([shop, item] { if (auto* s = shop()) s->BuyWear(item); });
  if (auto* b = UseBtn.get()) b->onClick.AddListener([shop, item] { if (auto* s = shop()) s->UseWear(item); });
}

}  // namespace game

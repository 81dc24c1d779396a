/*
 * Connects the two buttons of a shop item to whichever skin shop contains it, so one item type
 * serves two panels. The search goes up the parents when the item is bound, and the click then
 * reaches that shop through a Ref.
 */
#include "game/panels/skin_item.h"

#include "game/panels/shop_panel.h"
#include "game/panels/skin_shop_panel.h"

namespace game {

REFLECT_DERIVED(SkinItem, ShopItem);

// A price of 300 reads "X300".
std::string SkinItem::PriceCaption() const { return "X" + std::to_string(price); }

void SkinItem::BindToShop() {
  // Each button acts on the shop the item sits in: both skin shops list SkinItems.
  const int item = id;
  // SkinShopPanel is tried first and ShopPanel second. The listeners keep copies of the Ref and of
  // the id, so a click on a shop that is gone does nothing, and an id changed after binding is not
  // noticed.
  if (auto* shop = GetComponentInParent<SkinShopPanel>()) {
    engine::Ref<SkinShopPanel> ref(shop);
    if (auto* b = buyBtn.get()) b->onClick.AddListener([ref, item] { if (auto* s = ref.get()) s->Buy(item); });
    if (auto* b = UseBtn.get()) b->onClick.AddListener([ref, item] { if (auto* s = ref.get()) s->Use(item); });
  } else if (auto* shop2 = GetComponentInParent<ShopPanel>()) {
    engine::Ref<ShopPanel> ref(shop2);
    if (auto* b = buyBtn.get()) b->onClick.AddListener([ref, item] { if (auto* s = ref.get()) s->Buy(item); });
    if (auto* b = UseBtn.get()) b->onClick.AddListener([ref, item] { if (auto* s = ref.get()) s->Use(item); });
  } else {
    engine::Debug::LogError("SkinItem \"" + transform().path() + "\" sits in no skin shop; its buttons do nothing");
  }
}

}  // namespace game

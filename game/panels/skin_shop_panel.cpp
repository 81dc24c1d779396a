/*
 * Sells skins for coins and puts them in use, keeping their state in the stored keys of a shared
 * ItemShelf rather than in the panel. Buy and Use change the store first and then redraw through
 * RefItem, which reads the stored states back. The coin text is refreshed separately by
 * ChangeCoins, after a purchase and at Init.
 */
#include "game/panels/skin_shop_panel.h"

#include "game/host/ad_show.h"
#include "game/panels/car_look.h"
#include "game/panels/car_skins.h"
#include "game/panels/click_sound.h"
#include "game/panels/get_coins_panel.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/shop_refresh.h"
#include "game/panels/skin_item.h"
#include "game/state/brawn_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(SkinShopPanel, BasePanel, coins, CloseBtn, GetCoinsBtn, skinItems);
REFLECT_METHODS(SkinShopPanel, ChangeCoins, Buy, Use, RefItem);

const ItemShelf& SkinShopPanel::Shelf() {
  static const ItemShelf shelf{"TarnoItemSkin", CarSkins::kSkinShopInUseKey};
  return shelf;
}

void SkinShopPanel::Awake() {
  BasePanel::Awake();
}

void SkinShopPanel::Init() {
  ChangeCoins();
  WireButton(*this, CloseBtn.get(), "CloseBtn", [] {
    UIManager::Instance().HidePanel<SkinShopPanel>();
    PlayButtonSound();
  });
  WireButton(*this, GetCoinsBtn.get(), "GetCoinsBtn", [] {
    UIManager::Instance().ShowPanel<GetCoinsPanel>();
    PlayButtonSound();
  });
  // Comes before RefItem, so that ownership given here already shows in the first drawing of the
  // items.
  for (auto& ref : skinItems)
    if (SkinItem* item = ref.get()) Shelf().OwnFirstItem(item->id);
  RefItem();
}

void SkinShopPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void SkinShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void SkinShopPanel::ChangeCoins() {
  if (engine::ui::Text* t = coins.get()) t->text = std::to_string(BrawnManager::Instance().Coins());
}

void SkinShopPanel::Buy(int id) {
  PlayButtonSound();
  // The argument is a position in skinItems; the purchase itself goes by the item's own id and
  // price.
  SkinItem* item = ItemAt(skinItems, id, "SkinShopPanel");
  // A purchase the shelf turns down ends here, after the click sound, with the coin text and the
  // items left as they were.
  if (!item || !Shelf().BuyWithCoins(item->id, item->price)) return;
  ChangeCoins();
  RefItem();
  RefreshShopCoins();
}

void SkinShopPanel::Use(int id) {
  PlayButtonSound();
  SkinItem* item = ItemAt(skinItems, id, "SkinShopPanel");
  if (!item) return;
  Shelf().Use(skinItems, item->id);
  // CarLook has to be told which shop's key counts before RefreshCarLooks runs, or the cars would
  // be redrawn with the former choice.
  CarLook::WearSkinsOf(Shelf().inUseKey);
  RefItem();
  RefreshCarLooks();
}

void SkinShopPanel::RefItem() { Shelf().Show(skinItems); }

}  // namespace game

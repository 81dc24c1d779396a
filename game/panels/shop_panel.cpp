/*
 * Runs two coin shelves, skins and wear, behind two tabs. Each shelf is an ItemShelf that pairs a
 * preference prefix with the key of the item in use, and the panel hands it the matching item
 * list. A purchase or a choice goes to the shelf first; then the item list is redrawn, and the
 * other coin counters or the cars on screen are refreshed from the new values.
 */
#include "game/panels/shop_panel.h"

#include "game/host/ad_show.h"
#include "game/panels/car_look.h"
#include "game/panels/car_skins.h"
#include "game/panels/click_sound.h"
#include "game/panels/get_coins_panel.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/shop_refresh.h"
#include "game/panels/skin_item.h"
#include "game/panels/wear_item.h"
#include "game/state/brawn_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(ShopPanel, BasePanel, coins, CloseBtn, RoleBtn, WearBtn, GetCoinsBtn, RoleForm, WearForm, skinItems,
                wearItems);
REFLECT_METHODS(ShopPanel, ChangeRoleForm, ChangeWearForm, ChangeCoins, ChangeBrawn, Buy, Use, BuyWear, UseWear,
                RefItem, RefWearItem);

const ItemShelf& ShopPanel::SkinShelf() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const ItemShelf shelf{"RunItemSkin", CarSkins::kShopInUseKey};
  return shelf;
}

const ItemShelf& ShopPanel::WearShelf() {
  static const ItemShelf shelf{"RunItemWear", "CurrentWearNum"};
  return shelf;
}

void ShopPanel::Awake() {
  BasePanel::Awake();
}

void ShopPanel::Init() {
  ChangeCoins();
  WireButton(*this, CloseBtn.get(), "CloseBtn", [] {
    UIManager::Instance().HidePanel<ShopPanel>();
    PlayButtonSound();
  });
  WireButton(*this, GetCoinsBtn.get(), "GetCoinsBtn", [] {
    UIManager::Instance().ShowPanel<GetCoinsPanel>();
    PlayButtonSound();
  });
  WireButton(*this, RoleBtn.get(), "RoleBtn", [this] {
    ChangeRoleForm();
    PlayButtonSound();
  });
  WireButton(*this, WearBtn.get(), "WearBtn", [this] {
    ChangeWearForm();
    PlayButtonSound();
  });
  // Runs before RefItem so that the first drawing already shows the starting skin as owned. Wear
  // has no such step, since none of it is owned at first.
  for (auto& ref : skinItems)
    if (SkinItem* item = ref.get()) SkinShelf().OwnFirstItem(item->id);
  RefItem();
  RefWearItem();
}

void ShopPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void ShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

namespace {
void ShowTab(engine::GameObject* shown, engine::GameObject* hidden) {
  if (shown) shown->SetActive(true);
  if (hidden) hidden->SetActive(false);
}
}  // namespace

void ShopPanel::ChangeRoleForm() { ShowTab(RoleForm.get(), WearForm.get()); }

void ShopPanel::ChangeWearForm() { ShowTab(WearForm.get(), RoleForm.get()); }

void ShopPanel::ChangeCoins() {
  if (engine::ui::Text* t = coins.get()) t->text = std::to_string(BrawnManager::Instance().Coins());
}

void ShopPanel::ChangeBrawn() {}

void ShopPanel::Buy(int id) {
  PlayButtonSound();
  SkinItem* item = ItemAt(skinItems, id, "ShopPanel");
  // An unknown id or a purchase the shelf turns down ends here, after the click sound but before
  // any counter or item is redrawn.
  if (!item || !SkinShelf().BuyWithCoins(item->id, item->price)) return;
  ChangeCoins();
  RefItem();
  // Reaches the other open coin counters, such as the hub's, which ChangeCoins on this panel does
  // not touch.
  RefreshShopCoins();
}

void ShopPanel::Use(int id) {
  PlayButtonSound();
  SkinItem* item = ItemAt(skinItems, id, "ShopPanel");
  if (!item) return;
  SkinShelf().Use(skinItems, item->id);
  // Makes this shop's key the source of the car's skin. It has to come before RefreshCarLooks, or
  // the cars would be redrawn from the earlier source.
  CarLook::WearSkinsOf(SkinShelf().inUseKey);
  RefItem();
  RefreshCarLooks();
}

void ShopPanel::BuyWear(int id) {
  PlayButtonSound();
  WearItem* item = ItemAt(wearItems, id, "ShopPanel");
  if (!item || !WearShelf().BuyWithCoins(item->id, item->price)) return;
  ChangeCoins();
  RefWearItem();
  RefreshShopCoins();
}

void ShopPanel::UseWear(int id) {
  PlayButtonSound();
  WearItem* item = ItemAt(wearItems, id, "ShopPanel");
  if (!item) return;
  // The choice is stored before the cars are refreshed, as they show the wear in use at that
  // moment.
  WearShelf().Use(wearItems, item->id);
  RefWearItem();
  RefreshCarLooks();
}

void ShopPanel::RefItem() { SkinShelf().Show(skinItems); }

void ShopPanel::RefWearItem() { WearShelf().Show(wearItems); }

}  // namespace game

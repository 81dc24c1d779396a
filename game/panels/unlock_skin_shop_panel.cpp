/*
 * Gives skins in return for videos and puts owned ones in use, with the states kept in an
 * ItemShelf under this shop's own keys. UnLock notes the wanted skin in tempId and UnLockSkin asks
 * for the video; the answer stores the skin as owned and redraws the items if the panel still
 * exists. Use follows a separate path, which also makes the car take its skin from this shop.
 */
#include "game/panels/unlock_skin_shop_panel.h"

#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/car_look.h"
#include "game/panels/car_skins.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/shop_refresh.h"
#include "game/panels/unlock_panel.h"
#include "game/panels/unlock_skin_item.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(UnlockSkinShopPanel, BasePanel, CloseBtn, skinItems, tempId);
REFLECT_METHODS(UnlockSkinShopPanel, UnLock, UnLockSkin, Use, RefItem);

const ItemShelf& UnlockSkinShopPanel::Shelf() {
  static const ItemShelf shelf{"MarWickItemSkin", CarSkins::kUnlockShopInUseKey};
  return shelf;
}

void UnlockSkinShopPanel::Awake() {
  BasePanel::Awake();
  // The layout may bind these too.
  RegisterMessage("UnLockSkin", [this](const std::string&) { UnLockSkin(); });
  // The message carries its argument as text; atoi turns "3" into 3 and text that is no number
  // into 0, which means the first item.
  RegisterMessage("Use", [this](const std::string& a) { Use(std::atoi(a.c_str())); });
}

void UnlockSkinShopPanel::Init() {
  WireButton(*this, CloseBtn.get(), "CloseBtn", [] {
    UIManager::Instance().HidePanel<UnlockSkinShopPanel>();
    PlayButtonSound();
  });
  // Ownership is settled before RefItem draws the stored states.
  for (auto& ref : skinItems)
    if (UnlockSkinItem* item = ref.get()) Shelf().OwnFirstItem(item->id);
  RefItem();
}

void UnlockSkinShopPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void UnlockSkinShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void UnlockSkinShopPanel::UnLock(int id) {
  tempId = id;
  // The skin's own video: the level-unlock dialog would unlock a level, not this skin.
  UnLockSkin();
}

void UnlockSkinShopPanel::UnLockSkin() {
  // tempId is a position in skinItems and is checked here, so a bad one asks for no video.
  UnlockSkinItem* item = ItemAt(skinItems, tempId, "UnlockSkinShopPanel");
  if (!item) return;
  // The answer may come after the shop closed: the skin is the player's all the same.
  const int skin = item->id;
  // The callback keeps a Ref and its own copy of the skin id. If tempId moves on to another item
  // while the video plays, the answer still pays the skin it was asked for.
  engine::Ref<UnlockSkinShopPanel> self(this);
  ClientIdeSystem::Control(ClientIde::Video, "unlockSkin", true, [self, skin](bool watched) {
    if (!watched) {
      AdShow::AdAlert("领取皮肤失败!", "Failed to claim skin!");
      return;
    }
    // State 1 is unlocked but not in use. It is written outside the check of the panel below,
    // since Shelf() is static and needs no instance.
    Shelf().Store(skin, 1);
    if (UnlockSkinShopPanel* shop = self.get()) shop->RefItem();
    UIManager::Instance().HidePanel<UnlockPanel>();
    AdShow::AdAlert("恭喜成功获得新皮肤!", "Congratulations on successfully obtaining a new skin!");
  });
}

void UnlockSkinShopPanel::Use(int id) {
  PlayButtonSound();
  UnlockSkinItem* item = ItemAt(skinItems, id, "UnlockSkinShopPanel");
  if (!item) return;
  Shelf().Use(skinItems, item->id);
  // The choice of shop is set before RefreshCarLooks, which redraws the cars from it.
  CarLook::WearSkinsOf(Shelf().inUseKey);
  RefItem();
  RefreshCarLooks();
}

void UnlockSkinShopPanel::RefItem() { Shelf().Show(skinItems); }

}  // namespace game

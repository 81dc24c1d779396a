// Vaulter — the video skin shop: neon skins, each unlocked by watching a rewarded video ("MarWickItemSkin" per skin,
// "CurrentMarwickSkinNum" in use; skin 0, the car's own paint, owned and in use from the start). Using a skin here
// makes the player's car wear this shop's skin (CarLook). Opened from the car shop.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/panels/item_shelf.h"
#include "game/ui/base_panel.h"

namespace game {

class UnlockSkinItem;

class UnlockSkinShopPanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Button> CloseBtn;
  std::vector<engine::Ref<UnlockSkinItem>> skinItems;
  /// The skin waiting for its video.
  int tempId = 0;

  void Awake() override;
  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  /// The unlock button of skin `id`: asks for its video.
  void UnLock(int id);
  /// Asks the host for the "unlockSkin" video for skin tempId.
  void UnLockSkin();
  void Use(int id);
  void RefItem();

  static const ItemShelf& Shelf();
};

}  // namespace game

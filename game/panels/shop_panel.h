// Vaulter — the shop of skins and wear, two tabs for coins.
//
// Skins: "RunItemSkin" per skin, "CurrentSkinNum" in use (skin 0, the car's own paint, owned and in use from the
// start). Wear: "RunItemWear" per item, "CurrentWearNum" in use (none owned at first); the wear in use shows on the
// player's car (WearEquip). Using a skin here makes the player's car wear this shop's skin (CarLook).
// Opened from the car shop.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/panels/item_shelf.h"
#include "game/ui/base_panel.h"
#include "game/ui/wallet_display.h"

namespace game {

class SkinItem;
class WearItem;

class ShopPanel : public BasePanel, public WalletDisplay {
 public:
  engine::Ref<engine::ui::Text> coins;
  engine::Ref<engine::ui::Button> CloseBtn;
  engine::Ref<engine::ui::Button> RoleBtn;
  engine::Ref<engine::ui::Button> WearBtn;
  engine::Ref<engine::ui::Button> GetCoinsBtn;
  /// The two tab views.
  engine::Ref<engine::GameObject> RoleForm;
  engine::Ref<engine::GameObject> WearForm;
  std::vector<engine::Ref<SkinItem>> skinItems;
  std::vector<engine::Ref<WearItem>> wearItems;

  void Awake() override;
  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  /// The skin tab.
  void ChangeRoleForm();
  /// The wear tab.
  void ChangeWearForm();
  void ChangeCoins() override;
  /// Nothing: the shop shows no stamina.
  void ChangeBrawn() override;
  void Buy(int id);
  void Use(int id);
  void BuyWear(int id);
  void UseWear(int id);
  void RefItem();
  void RefWearItem();

  static const ItemShelf& SkinShelf();
  static const ItemShelf& WearShelf();
};

}  // namespace game

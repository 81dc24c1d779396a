// Vaulter — the skin shop: paint jobs for coins ("TarnoItemSkin" per skin, "CurrentTarnoSkinNum" in use).
//
// Skin 0 is the car's own paint, owned and in use from the start. Buying takes the price and makes the skin owned;
// using one puts the one before back to owned, and from then on the player's car wears this shop's skin (CarLook).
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

class SkinShopPanel : public BasePanel, public WalletDisplay {
 public:
  engine::Ref<engine::ui::Text> coins;
  engine::Ref<engine::ui::Button> CloseBtn;
  engine::Ref<engine::ui::Button> GetCoinsBtn;
  std::vector<engine::Ref<SkinItem>> skinItems;

  void Awake() override;
  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void ChangeCoins() override;
  /// Buys the skin at `id` in skinItems.
  void Buy(int id);
  /// Puts the skin at `id` in use.
  void Use(int id);
  /// Every skin shows its stored state.
  void RefItem();

  static const ItemShelf& Shelf();
};

}  // namespace game

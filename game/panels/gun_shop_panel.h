// Vaulter — the gun shop: one gun at a time with its name, price and five stat bars, bought for coins
// ("KestraShootGun" + id: 1 owned). Gun 0 is always owned. Opened from the car shop; the reward panels refresh its coin
// counter.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/base_panel.h"
#include "game/ui/wallet_display.h"

namespace game {

class GunsItem;

class GunShopPanel : public BasePanel, public WalletDisplay {
 public:
  std::vector<engine::Ref<GunsItem>> gunsItems;
  engine::Ref<engine::ui::Button> buyBtn;
  engine::Ref<engine::ui::Text> GunName;
  engine::Ref<engine::ui::Text> GunPrice;
  engine::Ref<engine::ui::Image> damageBar;
  engine::Ref<engine::ui::Image> accuracyBar;
  engine::Ref<engine::ui::Image> fireRateBar;
  engine::Ref<engine::ui::Image> portablityBar;
  engine::Ref<engine::ui::Image> bulletsBar;
  engine::Ref<engine::ui::Text> coins;
  engine::Ref<engine::ui::Button> coinsBtn;
  engine::Ref<engine::ui::Button> closeBtn;
  /// Paging through the guns (the layout's arrows).
  engine::Ref<engine::ui::Button> prevBtn;
  engine::Ref<engine::ui::Button> nextBtn;
  /// The gun shown.
  int selectGunId = 0;

  void Awake() override;
  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  /// Shows gun `id`: its object, name, bars, and price or "Owned".
  void GetGun(int id);
  void BuyGun(int id);
  void ChangeCoins() override;
  /// Fills `img` from 0 up to `amount` in steps of 0.01 every 0.01 s of game time.
  engine::Routine SetFiller(engine::Ref<engine::ui::Image> img, float amount);

 private:
  std::vector<engine::RoutineHandle> fills_;
};

}  // namespace game

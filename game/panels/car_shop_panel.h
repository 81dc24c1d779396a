// Vaulter — the car shop: the player's cars one per page, bought with coins and chosen as the car to drive.
//
// A locked car shows its price and a buy button; buying takes the price from the coins and unlocks the car in the
// save record. Any car shown can be made the current car (CarSelection), the one the gameplay scene spawns. Each
// page shows the car turning on its stand (CarShopPreview, in its skin and wear), its name, its price and the four
// ratings of the record. A row of buttons leads on to the skin, skin-and-wear, video-skin and gun shops.
// Every opening starts on the first car. Its buttons make no click sound.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/player_data_serializeable.h"
#include "game/ui/base_panel.h"
#include "game/ui/wallet_display.h"

namespace game {

class CarShopPreview;

class CarShopPanel : public BasePanel, public WalletDisplay {
 public:
  // Full bars: the garage's scale of the ratings.
  static constexpr float kFullSpeed = 220, kFullAcceleration = 50, kFullControl = 100, kFullN2O = 100;

  /// The live save record, taken in Init.
  PlayerDataSerializeable* playerData = nullptr;
  engine::Ref<engine::ui::Text> coins;
  /// Price of the car shown; its parent is the price display, shown only for a locked car.
  engine::Ref<engine::ui::Text> Carcoins;
  /// Caption of the select button.
  engine::Ref<engine::ui::Text> SelectText;
  /// One page per car, in the record's car order.
  std::vector<engine::Ref<engine::GameObject>> pages;
  engine::Ref<engine::ui::Button> coinsBtn;
  engine::Ref<engine::ui::Button> CloseBtn;
  engine::Ref<engine::ui::Button> PrevBtn;
  engine::Ref<engine::ui::Button> NextBtn;
  engine::Ref<engine::ui::Button> BuyBtn;
  engine::Ref<engine::ui::Button> SelectBtn;
  int pageIndex = 0;

  // The ratings of the car shown, as fills of 0 … 1.
  engine::Ref<engine::ui::Image> speedBar;
  engine::Ref<engine::ui::Image> accelerationBar;
  engine::Ref<engine::ui::Image> controlBar;
  engine::Ref<engine::ui::Image> n2oBar;
  /// Shown over the stand while the car shown is locked.
  engine::Ref<engine::GameObject> lockBadge;
  /// The turning car.
  engine::Ref<CarShopPreview> preview;
  // The way on to the other shops.
  engine::Ref<engine::ui::Button> skinShopBtn;
  engine::Ref<engine::ui::Button> shopBtn;
  engine::Ref<engine::ui::Button> unlockSkinShopBtn;
  engine::Ref<engine::ui::Button> gunShopBtn;

  void Awake() override;
  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  /// Redraws the car shown.
  void Refresh();
  /// The coin counter shows the balance.
  void ChangeCoins() override;
  void BuyCar();
  void SelectCar();
  void PagePrev();
  void PageNext();

 private:
  void ShowPage();
};

}  // namespace game

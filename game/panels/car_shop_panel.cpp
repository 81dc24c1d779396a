/*
 * Shows one car of the save record at a time and lets the player buy it or make it the current
 * one. Init takes a pointer to the live record and wires the buttons. The arrows move pageIndex
 * and swap the page object, then Refresh redraws the details from the record; BuyCar and SelectCar
 * change the state first and then call Refresh too. pageIndex counts from 0, while the selection
 * and the preview count cars from 1, hence the + 1 wherever it is passed on.
 */
#include "game/panels/car_shop_panel.h"

#include <algorithm>

#include "game/host/ad_show.h"
#include "game/panels/car_shop_preview.h"
#include "game/panels/click_sound.h"
#include "game/panels/get_coins_panel.h"
#include "game/panels/main_panel.h"
#include "game/panels/msg_panel.h"
#include "game/panels/panel_buttons.h"
#include "game/state/brawn_manager.h"
#include "game/state/car_selection.h"
#include "game/state/player_data_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(CarShopPanel, BasePanel, coins, Carcoins, SelectText, pages, coinsBtn, CloseBtn, PrevBtn, NextBtn,
                BuyBtn, SelectBtn, pageIndex, speedBar, accelerationBar, controlBar, n2oBar, lockBadge, preview,
                skinShopBtn, shopBtn, unlockSkinShopBtn, gunShopBtn);
REFLECT_METHODS(CarShopPanel, Refresh, ChangeCoins, BuyCar, SelectCar, PagePrev, PageNext);

namespace {
// Turns a rating into a fill: Speed 110 of 220 gives 0.5, and 250 of 220 is clamped to 1. A bar
// that is not assigned is skipped.
void SetFill(engine::ui::Image* bar, float value, float full) {
  if (bar) bar->fillAmount = std::clamp(value / full, 0.0f, 1.0f);
}
}  // namespace

void CarShopPanel::Awake() {
  BasePanel::Awake();
}

void CarShopPanel::Init() {
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  if (!pdc) {
    engine::Debug::LogError("CarShopPanel: there is no save record; the shop shows nothing");
    return;
  }
  // Points into the controller's own data, so purchases made here change the live record. While it
  // is null, Refresh and BuyCar return at once.
  playerData = &pdc->playerData;
  Refresh();
  UIManager& ui = UIManager::Instance();
  WireButton(*this, CloseBtn.get(), "CloseBtn", [&ui] {
    AdShow::AdHome();
    ui.HidePanel<CarShopPanel>();
  });
  // PagePrev and PageNext only move the index and swap the page object; the Refresh after them
  // brings price, bars, lock and preview in line.
  WireButton(*this, PrevBtn.get(), "PrevBtn", [this] {
    PagePrev();
    Refresh();
  });
  WireButton(*this, NextBtn.get(), "NextBtn", [this] {
    PageNext();
    Refresh();
  });
  WireButton(*this, BuyBtn.get(), "BuyBtn", [this] { BuyCar(); });
  WireButton(*this, SelectBtn.get(), "SelectBtn", [this] { SelectCar(); });
  WireButton(*this, coinsBtn.get(), "coinsBtn", [&ui] { ui.ShowPanel<GetCoinsPanel>(); });
  // Nothing else leads to the other shops: they open from here.
  auto openShop = [this, &ui](engine::ui::Button* button, const char* field, const char* shop) {
    // The lambda outlives this call but keeps only the pointer `shop`, which is sound because
    // every name passed below is a string literal.
    WireButton(*this, button, field, [&ui, shop] {
      ui.ShowPanel(shop);
      PlayButtonSound();
    });
  };
  openShop(skinShopBtn.get(), "skinShopBtn", "SkinShopPanel");
  openShop(shopBtn.get(), "shopBtn", "ShopPanel");
  openShop(unlockSkinShopBtn.get(), "unlockSkinShopBtn", "UnlockSkinShopPanel");
  openShop(gunShopBtn.get(), "gunShopBtn", "GunShopPanel");
  pageIndex = 0;
  ChangeCoins();
}

void CarShopPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void CarShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void CarShopPanel::Refresh() {
  if (!playerData) return;
  CarSelection::ApplyStoredChoice(*playerData);
  // The arrows wrap by the number of pages, not of cars: with 6 pages and 5 cars, index 5 ends
  // here and the widgets keep what they showed before.
  if (pageIndex < 0 || pageIndex >= static_cast<int>(playerData->CarsList.size())) {
    engine::Debug::LogError("CarShopPanel: page " + std::to_string(pageIndex + 1) + " has no car in the save record (" +
                            std::to_string(playerData->CarsList.size()) + " cars)");
    return;
  }
  const PlayerCar& car = playerData->CarsList[static_cast<size_t>(pageIndex)];
  SetShown(BuyBtn.get(), car.isLocked);
  if (engine::ui::Text* price = Carcoins.get()) {
    if (engine::Transform* display = price->transform().parent()) display->gameObject().SetActive(car.isLocked);
    price->text = std::to_string(car.UnlockPrice);
  }
  // Page index 2 is vehicle 3. The current car's select button is disabled, so it cannot be chosen
  // twice.
  const bool current = pageIndex + 1 == playerData->CurrentSelectedVehicle;
  if (engine::ui::Button* select = SelectBtn.get()) select->interactable = !current;
  if (engine::ui::Text* caption = SelectText.get())
    caption->text = current ? AdShow::AdFanYi("已选择", "Selected") : AdShow::AdFanYi("选择", "Select");

  SetFill(speedBar.get(), car.Speed, kFullSpeed);
  SetFill(accelerationBar.get(), car.Acceleration, kFullAcceleration);
  SetFill(controlBar.get(), car.Control, kFullControl);
  SetFill(n2oBar.get(), car.N2O, kFullN2O);
  if (engine::GameObject* badge = lockBadge.get()) badge->SetActive(car.isLocked);
  // After a purchase or a selection the number is unchanged, so the preview keeps its model and
  // only refreshes the look.
  if (CarShopPreview* stand = preview.get()) stand->Show(pageIndex + 1);
}

void CarShopPanel::ChangeCoins() {
  if (engine::ui::Text* t = coins.get()) t->text = std::to_string(BrawnManager::Instance().Coins());
}

void CarShopPanel::BuyCar() {
  if (!playerData || pageIndex < 0 || pageIndex >= static_cast<int>(playerData->CarsList.size())) return;
  PlayerCar& car = playerData->CarsList[static_cast<size_t>(pageIndex)];
  BrawnManager& bm = BrawnManager::Instance();
  UIManager& ui = UIManager::Instance();
  // A balance equal to the price is enough: 500 coins buy a car for 500 and leave 0. With less,
  // nothing is charged and the coin panel opens.
  if (bm.Coins() < car.UnlockPrice) {
    ui.ShowPanel<GetCoinsPanel>();
    return;
  }
  AdShow::AdLevelChoose();
  bm.DelCoins(car.UnlockPrice);
  car.isLocked = false;
  // Saving comes after both the charge and the unlock, so the two are not split by the save.
  if (PlayerDataController* pdc = PlayerDataController::Instance.get()) pdc->Save();
  ChangeCoins();
  if (auto* hub = ui.GetPanel<MainPanel>()) hub->ChangeCoins();
  if (auto* msg = ui.ShowPanel<MsgPanel>())
    if (engine::ui::Text* text = msg->message.get()) text->text = AdShow::AdFanYi("购买商品成功!", "Buy item successful!");
  Refresh();
}

void CarShopPanel::SelectCar() {
  AdShow::AdLevelChoose();
  if (playerData) CarSelection::Select(*playerData, pageIndex + 1);
  Refresh();
}

void CarShopPanel::PagePrev() {
  const int n = static_cast<int>(pages.size());
  if (n == 0) return;
  // Adding n keeps the left side from going negative, since -1 % 5 is -1 in C++: from page 0 of 5,
  // (0 - 1 + 5) % 5 gives 4.
  pageIndex = (pageIndex - 1 + n) % n;
  ShowPage();
  AdShow::AdLevelChoose();
}

void CarShopPanel::PageNext() {
  const int n = static_cast<int>(pages.size());
  if (n == 0) return;
  pageIndex = (pageIndex + 1) % n;
  ShowPage();
  AdShow::AdLevelChoose();
}

// Needs a non-empty `pages` and an index inside it, as the access is unchecked; both callers
// return early on an empty list and wrap the index first.
void CarShopPanel::ShowPage() {
  for (auto& page : pages)
    if (engine::GameObject* g = page.get()) g->SetActive(false);
  if (engine::GameObject* g = pages[static_cast<size_t>(pageIndex)].get()) g->SetActive(true);
}

}  // namespace game

/*
 * Shows a gold shortfall and lets a rewarded video reduce it. OnEnable works out the figures from
 * the record and the price that isCarBuy selects, so the flag has to be set before the popup is
 * switched on. addGold pays out in the video's callback, saves, and then refreshes the menu
 * counters and this popup.
 */
#include "game/menus/out_of_cash_menu.h"

#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/menus/classic_record.h"
#include "game/menus/main_menu_manager.h"

namespace game {

REFLECT(OutOfCashMenu, totalCoins, requiredCoins, menuManger);
REFLECT_METHODS(OutOfCashMenu, addGold);

void OutOfCashMenu::Awake() {
  RegisterMessage("addGold", [this](const std::string&) { addGold(); });
}

void OutOfCashMenu::OnEnable() {
  PlayerDataSerializeable* r = classic::Record();
  if (!r) return;
  int price = 0;
  if (isCarBuy) {
    if (const PlayerCar* car = classic::SelectedCar()) price = car->UnlockPrice;
  } else if (const PlayerEnvironment* env = classic::CurrentEnvironmentEntry()) {
    price = env->UnlockPrice;
  }
  // With a price of 1200 and 900 gold, the popup shows 300 missing.
  if (auto* t = requiredCoins.get()) t->text = std::to_string(price - r->PlayerGold);
  if (auto* t = totalCoins.get()) t->text = std::to_string(r->PlayerGold);
}

void OutOfCashMenu::addGold() {
  // The popup may be gone when the video ends. The gold is granted and saved regardless; the
  // reference only decides whose counters and figures to redraw.
  engine::Ref<OutOfCashMenu> self(this);
  ClientIdeSystem::Control(ClientIde::Video, "FreeGold", true, [self](bool watched) {
    if (!watched) {
      AdShow::AdAlert("观看完整视频才能获得奖励!", "Watch the full video to get rewarded!");
      return;
    }
    PlayerDataSerializeable* r = classic::Record();
    if (!r) return;
    r->PlayerGold += kFreeGold;
    classic::SaveRecord();
    OutOfCashMenu* menu = self.get();
    if (MainMenuManager* m = menu ? menu->menuManger.get() : MainMenuManager::Instance.get()) m->RefreshData();
    // The popup stays open: its figures follow the new balance.
    if (menu && menu->isActiveAndEnabled()) menu->OnEnable();
  });
}

}  // namespace game

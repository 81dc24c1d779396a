#include "game/rewards/reward_displays.h"

#include "game/panels/main_panel.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {
void RefreshGunShop() {
  // The gun shop answers "ChangeCoins" by name, so the rewards need not know its class.
  if (BasePanel* gunShop = UIManager::Instance().GetPanel("GunShopPanel")) gunShop->gameObject().SendMessage("ChangeCoins");
}
}  // namespace

void RefreshCoinDisplays() {
  if (auto* hub = UIManager::Instance().GetPanel<MainPanel>()) hub->ChangeCoins();
  RefreshGunShop();
}

void RefreshRewardDisplays() {
  if (auto* hub = UIManager::Instance().GetPanel<MainPanel>()) {
    hub->ChangeCoins();
    hub->ChangeBrawn();
  }
  RefreshGunShop();
}

}  // namespace game

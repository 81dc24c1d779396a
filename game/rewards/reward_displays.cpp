#include "game/rewards/reward_displays.h"

#include "game/ui/ui_manager.h"

namespace game {

// The hub and the shops show balances as WalletDisplay panels: the refresh reaches each open one by its type.
void RefreshRewardDisplays() {
  UIManager::Instance().RefreshCoins();
  UIManager::Instance().RefreshBrawns();
}

}  // namespace game

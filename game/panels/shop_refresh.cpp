#include "game/panels/shop_refresh.h"

#include "engine/core/core.h"
#include "game/panels/car_look.h"
#include "game/ui/ui_manager.h"

namespace game {

// The hub and every shop show balances as WalletDisplay panels: the refresh reaches each by its type.
void RefreshShopCoins() { UIManager::Instance().RefreshCoins(); }

void RefreshShopBrawns() { UIManager::Instance().RefreshBrawns(); }

void RefreshCarLooks() {
  for (CarLook* look : engine::Objects::FindObjectsOfType<CarLook>(true)) look->Refresh();
}

}  // namespace game

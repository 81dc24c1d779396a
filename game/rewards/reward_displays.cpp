#include "game/rewards/reward_displays.h"

#include "game/panels/shop_refresh.h"

namespace game {

void RefreshRewardDisplays() {
  RefreshShopCoins();
  RefreshShopBrawns();
}

}  // namespace game

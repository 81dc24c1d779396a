// Vaulter — the counters a reward refreshes once the player has taken it.
#pragma once

namespace game {

/// Every open coin and stamina counter (the hub's, the shops') shows the new balance.
void RefreshRewardDisplays();

}  // namespace game

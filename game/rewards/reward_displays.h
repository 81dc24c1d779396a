// Vaulter — refreshing the counters that show coins and stamina after a reward was paid.
//
// The reward features pay through BrawnManager; the hub and the shops (WalletDisplay panels), when open, show the new
// balance. A panel that is not open reads the balance when it opens, so nothing is lost by skipping it.
#pragma once

namespace game {

/// Every open coin and stamina counter (the hub's, the shops') shows the new balance.
void RefreshRewardDisplays();

}  // namespace game

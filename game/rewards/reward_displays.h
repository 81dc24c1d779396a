// Vaulter — refreshing the counters that show coins and stamina after a reward was paid.
//
// The reward features pay through BrawnManager; the hub and the gun shop, when they are open, then show the new
// balance. A panel that is not open reads the balance when it opens, so nothing is lost by skipping it.
#pragma once

namespace game {

/// The hub's coin counter and the gun shop's.
void RefreshCoinDisplays();
/// The hub's coin and stamina counters and the gun shop's coins.
void RefreshRewardDisplays();

}  // namespace game

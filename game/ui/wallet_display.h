// Vaulter — a panel that shows the coin or stamina balance.
//
// Whatever changes the balance (an offer, a reward, a purchase) calls UIManager::RefreshCoins() / RefreshBrawns();
// every live panel that derives from WalletDisplay redraws. A panel that shows a balance derives from it, so the
// refresh reaches it through the type system, never through a method name in a string.
#pragma once

namespace game {

class WalletDisplay {
 public:
  virtual ~WalletDisplay() = default;
  /// The coin balance changed: redraw it.
  virtual void ChangeCoins() {}
  /// The stamina changed: redraw it.
  virtual void ChangeBrawn() {}
};

}  // namespace game

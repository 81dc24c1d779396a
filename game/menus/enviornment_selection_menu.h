// Vaulter — the environment screen: three environments, the first owned from the start, the others bought with
// gold. Choosing an owned one drives the selected level there; a locked one opens the unlock popup, or the
// out-of-cash popup when the gold does not cover its price. Buying it drives there at once.
#pragma once

#include "engine/core/core.h"

namespace game {

class MainMenuManager;

class EnviornmentSelectionMenu : public engine::Component {
 public:
  /// The classic menu manager (the live one when empty).
  engine::Ref<MainMenuManager> menuManger;

  void Awake() override;
  /// Bound to the environment buttons with their number.
  void SelectEnviornMent(int id);
  /// Bound to the unlock popup's confirm button: pays and unlocks the current environment, then drives there.
  void UnlockEnviornment();
};

}  // namespace game

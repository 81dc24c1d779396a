// Vaulter — the popup confirming a car purchase (gold) or an upgrade (cash): shows the price when it opens; its
// confirm button calls the garage's Unlock or upgrade.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class CarUnlockPopupMenu : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> requiredCoins;
  /// False on the buy popup, true on the upgrade popup.
  bool isUpgrade = false;

  void OnEnable() override;
};

}  // namespace game

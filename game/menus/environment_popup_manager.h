// Vaulter — the popup confirming an environment purchase: shows the current environment's price in gold.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class EnvironmentPopupManager : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> requiredCoins;

  void OnEnable() override;
};

}  // namespace game

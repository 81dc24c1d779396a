// Vaulter — one environment button: its price, and its lock overlay hidden once the environment is owned (the
// scene shows the overlay; this never shows it again).
#pragma once

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class EnvironmentLockController : public engine::Component {
 public:
  int EnvironmentId = 1;
  engine::Ref<engine::GameObject> lockOverLay;
  engine::Ref<engine::ui::Text> priceText;

  void OnEnable() override;
};

}  // namespace game

// Vaulter — one environment button: its price, and its lock overlay hidden once the environment is owned (the
// scene shows the overlay; this never shows it again). Its mark shows while it is the owned world levels are
// driven in.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class EnvironmentLockController : public engine::Component {
 public:
  int EnvironmentId = 1;
  engine::Ref<engine::GameObject> lockOverLay;
  engine::Ref<engine::ui::Text> priceText;
  /// Optional: shown while this is the current, owned world.
  engine::Ref<engine::GameObject> selectedMark;

  void OnEnable() override;
  void Update() override;
};

}  // namespace game

// Vaulter — the classic congratulation popup: shows the gold it pays; its button pays.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class CongratsPopup : public engine::Component {
 public:
  /// Gold paid.
  int Reward = 50;
  engine::Ref<engine::ui::Text> requiredCoins;

  void Awake() override;
  void OnEnable() override;
  /// Gold + Reward, saved.
  void giveReward();
};

}  // namespace game

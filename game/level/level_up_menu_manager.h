// Vaulter — the classic rank-up popup: shows the gold it pays and the rank the player reaches; its button pays.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class LevelUpMenuManager : public engine::Component {
 public:
  /// Gold paid by the rank-up.
  int Reward = 50;
  engine::Ref<engine::ui::Text> requiredCoins;
  engine::Ref<engine::ui::Text> rankText;

  void Awake() override;
  /// The reward and the next rank on the popup.
  void OnEnable() override;
  /// Gold + Reward and one rank up, saved.
  void giveReward();
};

}  // namespace game

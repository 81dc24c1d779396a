// Vaulter — the hub's way into the bonus level that an asset bundle brings.
//
// Hidden until the host names at least one bundle ("onAbPath"); a press opens the bundle loader scene "BonusLoad",
// which loads the bundles and then opens the bonus level's own gameplay scene (level 1 of that scene).
#pragma once

#include "engine/core/core.h"

namespace game {

class BonusLevelButton : public engine::Component {
 public:
  /// What is shown when bundles exist (the button itself, usually).
  engine::Ref<engine::GameObject> view;

  void Awake() override;
  void Start() override;
  void OnClickBonus();
};

}  // namespace game

// Vaulter — the HUD's pause button of a run started from the classic menus (hidden in other runs): it and the back
// key (Escape) open the classic pause menu through the spawner, and the back key closes it again.
#pragma once

#include "engine/core/core.h"

namespace game {

class ClassicPauseButton : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Pause();
};

}  // namespace game

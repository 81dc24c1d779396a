// Vaulter — the pause panel, opened from the in-level panel: the game stands still (time scale 0) while it is up.
//
// Resume closes it (the game moves again as it starts hiding); restart starts the same level again directly, without
// the "LoadScene" step (one stamina point; with none the stamina offer opens over it and the game runs on behind
// both); home is free.
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

class PausePanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Button> restartBtn;
  engine::Ref<engine::ui::Button> homeBtn;
  engine::Ref<engine::ui::Button> resumeBtn;

  void Init() override;
  /// Pop-in (on real time), then the game stops.
  void ShowPanel() override;
  /// Drop-out, then the game moves again.
  void HidePanel(std::function<void()> cellBack) override;

  /// Reloads the running gameplay scene.
  void Restart();
  void GoHome();
  void Resume();
};

}  // namespace game

// Vaulter — the lose panel, shown by the level end after a lost run. Replay starts the same level again (one
// stamina point; with none the stamina offer opens); home is free.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

class LostPanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Button> restartBtn;
  engine::Ref<engine::ui::Button> homeBtn;

  void Init() override;
  /// Pop-in, the lose phrase, and the host told a level was lost.
  void ShowPanel() override;

  /// The same level again through "LoadScene".
  void Restart();
  void GoHome();
};

}  // namespace game

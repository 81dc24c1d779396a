// Vaulter — the in-level overlay with the pause and settings buttons, shown when the gameplay scene is created.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

class GamePanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Button> pauseBtn;
  engine::Ref<engine::ui::Button> settingBtn;

  void Init() override;
  /// Shown at once: no animation, no placement.
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
};

}  // namespace game

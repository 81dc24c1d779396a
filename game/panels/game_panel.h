// Vaulter — the in-level overlay with the pause and settings buttons, shown when the gameplay scene is created.
//
// It appears and goes at once (no animation, no placement). The back key (Escape) pauses a running level as the
// pause button does, and resumes a paused one.
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

class GamePanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Button> pauseBtn;
  engine::Ref<engine::ui::Button> settingBtn;

  void Init() override;
  void Update() override;
  /// Shown at once: no animation, no placement.
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
};

}  // namespace game

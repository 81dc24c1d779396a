// Vaulter — the log-out confirmation of the settings dialog. Yes hands the log-out to the host (the dialog stays).
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

class LogoutPanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Button> noBtn;
  engine::Ref<engine::ui::Button> yesBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  /// The host logs the player out.
  void LogoutGame();
};

}  // namespace game

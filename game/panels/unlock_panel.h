// Vaulter — the level-unlock offer of level selection: the next level for a rewarded video.
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

class UnlockPanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Button> unLockBtn;
  engine::Ref<engine::ui::Button> closeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  /// Asks the host for the "unLock" video.
  void UnLockLevel();
  /// The host's answer: one more unlocked level (and the level selection shows it, if it is open).
  static void OnVideo(bool watched);
};

}  // namespace game

// Vaulter — a skin of the video shop: its unlock button (a video) while locked, then its use button, and its in-use
// mark while the car wears it.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/button.h"

namespace game {

class UnlockSkinItem : public engine::Component {
 public:
  int id = 0;
  int state = 0;
  engine::Ref<engine::ui::Button> unlockBtn;
  /// Shown once unlocked; pressing it puts the skin in use.
  engine::Ref<engine::ui::Button> unlockedBtn;
  /// Shown while the skin is in use (optional).
  engine::Ref<engine::ui::Button> UsedBtn;

  /// Binds the unlock button (and the use button) to the shop.
  void Start() override;
  /// 0 locked, 1 unlocked, 2 in use; other values change nothing.
  void UpdateState(int newState);
};

}  // namespace game

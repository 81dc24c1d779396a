// Vaulter — the cover of one box of the nine-grid lottery.
#pragma once

#include "engine/core/core.h"

namespace game {

class GirdItem : public engine::Component {
 public:
  /// The box, 0 … 8; entry k of GirdPanel.Items has id k.
  int id = 0;
  /// 0 covered, 1 opened.
  int state = 0;
  /// The cover picture over the reward.
  engine::Ref<engine::GameObject> box;

  /// Stores the state: 0 shows the cover, 1 takes it away, any other value leaves it.
  void UpdateState(int state);
};

}  // namespace game

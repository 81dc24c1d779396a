// Vaulter — the reward picture under one box of the nine-grid lottery.
//
// Hidden (scale zero) while the box is covered; an opened box's picture grows to full size over a second of real
// time, so it plays even while the game is paused.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/image.h"

namespace game {

class GirdImg : public engine::Component {
 public:
  /// The box, 0 … 8; entry k of GirdPanel.imgs has id k.
  int id = 0;
  /// Reward kind: 1 coins, 2 stamina.
  int type = 1;
  /// 0 covered, 1 opened.
  int state = 0;
  /// The picture on this object, found by InitItem.
  engine::Ref<engine::ui::Image> reward;

  /// Finds the picture, gives it the kind's sprite, hides it, and shows it at once when the box is open.
  void InitItem();
  /// Grows the picture to full size over one second of real time.
  void ShowImg();
};

}  // namespace game

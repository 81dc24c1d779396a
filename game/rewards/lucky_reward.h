// Vaulter — what the two offers the host asks for (the lucky bag and the lucky-bag rain) pay, and how they move.
//
// A watched video pays one of six rewards, each as likely, shown in the reward notice:
//
//   draw    0     1    2     3    4     5
//   reward  100c  1s   200c  2s   300c  3s      (c coins, s stamina)
#pragma once

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace game {

struct LuckyReward {
  /// Reward kind (1 coins, 2 stamina) and amount.
  int kind = 1;
  int amount = 0;

  /// Draws one of the six rewards, pays it at once and sets the game's time scale back to 1.
  static LuckyReward PayRandom();
  /// The reward notice; taking it refreshes the hub's counters.
  static void ShowNotice(LuckyReward reward);

  /// The offer picture's entrance on real time: it grows from nothing (0.3 s) and then swings to 20 degrees and
  /// back without end.
  static engine::Sequence PopAndSwing(engine::Transform& picture);
  /// The close button bounces in over `seconds` of real time.
  static engine::Tween PopInCloseButton(engine::Transform& button, float seconds);
};

}  // namespace game

// Vaulter — what the two offers the host asks for (the lucky bag and the lucky-bag rain) pay, and how they move.
//
// A watched video pays one of six rewards, each as likely, shown in the reward notice:
//
//   draw    0     1    2     3    4     5
//   reward  100c  1s   200c  2s   300c  3s      (c coins, s stamina)
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"

namespace game {

struct LuckyReward {
  /// Reward kind (1 coins, 2 stamina) and amount.
  int kind = 1;
  int amount = 0;

  /// Draws one of the six rewards, pays it at once and sets the game's time scale back to 1.
  static LuckyReward PayRandom();
  /// The reward notice; taking it refreshes the hub's counters.
  static void ShowNotice(LuckyReward reward);

  /// Shows `holder` and brings in its first child, the offer's picture, on real time: a tenth of a second later it
  /// grows from nothing (0.3 s), then swings to 20 degrees and back without end. `owner` names the panel in the
  /// message when the template has no picture there.
  static engine::Routine ShowPicture(engine::Ref<engine::GameObject> holder, std::string owner);
  /// Shows `button` at scale zero; after `delay` seconds of real time it bounces in over `seconds`.
  static engine::Routine ShowCloseButton(engine::Ref<engine::ui::Button> button, float delay, float seconds);
};

}  // namespace game

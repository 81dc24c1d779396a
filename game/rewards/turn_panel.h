// Vaulter — the prize wheel: eight segments, a spin for coins or three spins for a rewarded video.
//
// A spin turns the wheel five or six times round with an eased four-second turn and stops on one of the first seven
// segments, each as likely; the segment's reward is paid at once and shown in the reward notice. The buttons wait
// until the player has taken that reward. The wheel's picture shows segment k at 45·(k−1) degrees, so the wheel
// comes to rest at that angle whatever it stood at before. Nothing is stored: every spin stands on its own.
//
//   segment  1     2    3     4    5     6    7      (8 is never drawn)
//   reward   100c  1s   200c  2s   300c  3s   400c   (c coins, s stamina)
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/base_panel.h"

namespace game {

class TurnPanel : public BasePanel {
 public:
  /// Length of a spin, in seconds.
  static constexpr float kSpinSeconds = 4.0f;
  /// Spins a watched video gives.
  static constexpr int kVideoSpins = 3;

  /// The wheel picture, turned about its z axis.
  engine::Ref<engine::GameObject> turnTable;
  engine::Ref<engine::ui::Button> adDrawBtn;
  engine::Ref<engine::ui::Button> coinDrawBtn;
  engine::Ref<engine::ui::Button> closeBtn;
  /// Shows the price of a spin.
  engine::Ref<engine::ui::Text> price;
  /// Coins per spin.
  int drawPrice = 500;
  /// The spin under way, if any.
  engine::Sequence sequence;
  /// The segment (1 … 7) of the current spin.
  int dwId = 0;
  /// Set once the player has taken the reward of the last spin.
  bool Drawflag = false;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  /// One spin for drawPrice coins; the coin offer when the player has fewer.
  void PlayTurn();
  /// Three spins for a rewarded video.
  void AdPlayTurn();
  /// Starts one spin.
  void PlayDraw();
  /// The three video spins, each waiting for its reward to be taken.
  engine::Routine PlayFiveDraw();
  void OnTurnUpdate();
  /// Pays the segment and shows the reward notice.
  void OnTurnFinished();

  /// What segment `id` pays and its kind (1 coins, 2 stamina).
  static int RewardOf(int id);
  static int KindOf(int id);

 private:
  void SetButtonsInteractable(bool on);
};

}  // namespace game

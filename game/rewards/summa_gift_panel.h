// Vaulter — the one-time gift: the third car of the car list for a watched video.
//
// Once taken ("SummaGift" = 1, never reset) the reward button stays disabled and reads as claimed, also after the
// panel is opened again. OnDraw pays one of the nine box rewards; the layout may bind it (nothing in code calls it).
// Opened from the hub's gift button.
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/base_panel.h"

namespace game {

class SummaGiftPanel : public BasePanel {
 public:
  /// The car the gift unlocks: index 2 of the save record's car list (car 3).
  static constexpr int kGiftCarIndex = 2;

  engine::Ref<engine::ui::Button> closeBtn;
  /// Its second child (position 1) is the marker shown while the gift is still there.
  engine::Ref<engine::ui::Button> rewardBtn;
  engine::Ref<engine::ui::Text> rewardText;

  void Awake() override;
  void Init() override;
  void ShowPanel() override;

  /// The claimed or unclaimed look.
  void Refresh();
  /// Asks the host for the gift's video.
  void RewardBtn();
  /// Pays box reward `dwId` (0 … 8) and shows it in the reward notice.
  void OnDraw(int dwId);
};

}  // namespace game

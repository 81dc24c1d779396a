// Vaulter — the coin offer: 2500 coins for a rewarded video.
//
// Opened by the hub's coin button, by any shop when coins run short, by the turntable and by native advertisement
// views. A watched video pays the coins and refreshes the coin counters that are open (hub and shops); a video
// not watched only says so, and the offer stays open for another try.
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

class GetCoinsPanel : public BasePanel {
 public:
  /// What the offer pays.
  static constexpr int Reward = 2500;

  engine::Ref<engine::ui::Button> noBtn;
  engine::Ref<engine::ui::Button> freeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  /// Asks the host for the "Coins" video.
  void GetCoins();
  /// The host's answer to that video.
  static void OnVideo(bool watched);
};

}  // namespace game

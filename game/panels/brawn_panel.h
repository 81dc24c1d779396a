// Vaulter — the stamina offer: 2 stamina points for a rewarded video.
//
// Opened by the hub's stamina button, and by level selection and the result panels when a start finds no stamina.
// The points are added without the cap of the time refill (9 of 10 becomes 11 of 10). A video not watched only
// says so, and the offer stays open for another try.
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

class BrawnPanel : public BasePanel {
 public:
  /// What the offer pays.
  static constexpr int Reward = 2;

  engine::Ref<engine::ui::Button> noBtn;
  engine::Ref<engine::ui::Button> freeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  /// Asks the host for the "Brawns" video.
  void GetBrawn();
  /// The host's answer to that video.
  static void OnVideo(bool watched);
};

}  // namespace game

// Vaulter — the start panel: a background picture and a bar that fills in about a second, then the hub.
//
// The bar moves on real time in steps of 0.1 s, `speed` per step, so it takes the same time on every machine and
// while the game is paused. Ten steps of 0.1 end a hair above 1; the slider clamps that to exactly 1.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/ui/base_panel.h"

namespace game {

class StartPanel : public BasePanel {
 public:
  /// The progress bar, 0 … 1.
  engine::Ref<engine::ui::Slider> slider;
  engine::Ref<engine::ui::Image> bgImg;
  /// Backgrounds; one is picked at random.
  std::vector<engine::ui::SpritePtr> sprites;
  /// Added to the bar every 0.1 s of real time.
  float speed = 0.1f;

  /// Announces the loading screen, starts the fill and the hub's warm-up, and picks the background.
  void Init() override;
  /// Activates the panel with the bar at 0.
  void ShowPanel() override;
  /// Loads the hub and closes this panel.
  void GoMain();

 private:
  engine::Routine Fill();
  /// Gets the hub ready while the bar fills (HubWarmUp).
  engine::Routine WarmUpHub();
};

}  // namespace game

// Vaulter — the loading panel between the hub and the gameplay scene.
//
// LoadScene shows it and hands it what to do when the bar is full (load the gameplay scene). The bar fills as the
// start panel's does: +speed every 0.1 s of real time, about one second in all.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/ui/base_panel.h"

namespace game {

class LoadPanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Slider> slider;
  engine::Ref<engine::ui::Image> bgImg;
  std::vector<engine::ui::SpritePtr> sprites;
  float speed = 0.1f;

  /// The bar back to 0 and a random background.
  void Init() override;
  /// Activates the panel; the bar keeps its value until Init.
  void ShowPanel() override;
  /// Starts the fill; `action` runs when the bar is full, then the panel closes.
  void GoMain(std::function<void()> action);

 private:
  engine::Routine Fill(std::function<void()> action);
};

}  // namespace game

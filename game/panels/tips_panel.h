// Vaulter — the reward notice: the picture and amount of a reward the player has just won, taken with a button.
//
// The reward features open it and fill it at once; the reward itself is theirs to pay. The action runs when the
// player takes the reward (to refresh a counter, say) and is dropped afterwards.
//
//   if (auto* tips = UIManager::Instance().ShowPanel<TipsPanel>()) tips->UpdateContext(2, 2, [] { ... });
#pragma once

#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/base_panel.h"

namespace game {

class TipsPanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Image> image;
  engine::Ref<engine::ui::Text> countText;
  engine::Ref<engine::ui::Button> getBtn;
  /// Element 0: coins; element 1: stamina.
  std::vector<engine::ui::SpritePtr> sprites;
  /// Runs once when the reward is taken; may be empty.
  std::function<void()> GetAction;

  void Init() override;
  void ShowPanel() override;

  /// The amount, the picture of the kind (1 coins, 2 stamina) and the action for the button.
  void UpdateContext(int type, int count, std::function<void()> cellBack);
  /// The stamina picture for kind 2, the coin picture for any other kind, at its natural size.
  void GetImg(int type);
};

}  // namespace game

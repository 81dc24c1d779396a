// Vaulter — the popup for a purchase the gold does not cover: how much gold there is, how much is missing, and a
// free-gold video (500 gold when watched to the end).
//
// isCarBuy tells what the shortfall is for: the selected car (true) or the current environment (false). A cash
// shortfall for an upgrade opens this popup too, without changing the flag; it then shows the gold of whichever
// purchase the flag names, as the classic menus always did.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class MainMenuManager;

class OutOfCashMenu : public engine::Component {
 public:
  static inline bool isCarBuy = true;
  /// Gold of a watched free-gold video.
  static constexpr int kFreeGold = 500;

  engine::Ref<engine::ui::Text> totalCoins, requiredCoins;
  engine::Ref<MainMenuManager> menuManger;

  void Awake() override;
  void OnEnable() override;
  /// The free-gold button: a rewarded video ("FreeGold").
  void addGold();
};

}  // namespace game

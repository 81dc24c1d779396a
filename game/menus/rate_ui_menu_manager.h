// Vaulter — the rate-us dialog: first "do you enjoy the game?", then the request for a rating on the store page.
// Both answers that end the dialog for good set the record's isRateUSDone (saved with the record's next save).
#pragma once

#include "engine/core/core.h"

namespace game {

class RateUIMenuManager : public engine::Component {
 public:
  /// The page asking whether the player enjoys the game, and the page asking for a rating.
  engine::Ref<engine::GameObject> UI1, UI2;

  void Awake() override;
  void OnEnable() override;
  void enjoyingGame();
  void closeRateUs();
  void RateUSURL();
  void NeverShoRateUS();
};

}  // namespace game

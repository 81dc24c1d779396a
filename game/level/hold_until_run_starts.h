// Vaulter — keeps a moving hazard still until the run is released.
//
// A swinging bar over the start would otherwise hit the car while the mission card is still up, before the player
// can act. The hazard's Rotator stays switched off until the run starts, then swings as usual.
#pragma once

#include "engine/core/core.h"
#include "game/level/rotator.h"

namespace game {

class HoldUntilRunStarts : public engine::Component {
 public:
  /// The swing held back.
  engine::Ref<Rotator> rotator;

  void Start() override;
  void Update() override;
};

}  // namespace game
